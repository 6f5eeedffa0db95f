// The ad logs of the buffs: sent only for an earned reward, at the grant, with the checkpoint
// reached as the level; the free first uses send nothing.
#include <gtest/gtest.h>

#include "framework/data/GlobalData.h"
#include "tests/game/AdLogSpy.h"
#include "tests/game/offers/OffersFixture.h"

namespace {

using engine::Key;
using services::RewardedOutcome;

// Runs the offers with a spy on the ad log outlet, so a test can compare the complete list of logs
// sent and not just look for one.
class Reporting : public testing_support::OffersFixture {
 protected:
  void SetUp() override {
    OffersFixture::SetUp();
    adLogs = testing_support::AdLogSpy::Attach();
  }
  void TearDown() override {
    // The spy is detached first, because the base teardown still drains ad reports, and a log sent
    // during that should not reach it.
    norvo::NLogOutlet::Attach(nullptr);
    OffersFixture::TearDown();
  }
  std::shared_ptr<testing_support::AdLogSpy> adLogs;
};

TEST_F(Reporting, BuffButtonsLogOnlyEarnedRewardsAndNotTheirFreeFirstUse) {
  LoadOffers();
  // The checkpoint's number is what the logs carry as the level: 3 here gives "level=3" in the
  // expected lines.
  Lumo::GlobalData::SetCheckPoint({3, {0, 1, -4}, {0, 0, 0}});
  struct Button {
    const char* name;
    Key key;
    const char* log;
  };
  const Button buttons[] = {{"jetpack", Key::F, "Reward Button_Jetpack level=3"}, {"shield", Key::G, "Reward Button_Shield level=3"}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    Tap(b.key);
    Settle();
  }
  EXPECT_TRUE(adLogs->Logs().empty()) << "the free first uses";
  // Both free buffs have to run out, so that the next press of each button asks for an ad.
  Seconds(31);
  // The spy is not emptied between buttons, so the expected list grows: one line after the
  // jetpack, two after the shield. An ad closed early must leave it as it was.
  std::vector<std::string> expected;
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    Net().QueueRewarded(RewardedOutcome::Closed);
    Tap(b.key);
    Seconds(6);
    Settle();
    EXPECT_EQ(adLogs->Logs(), expected) << "an ad closed early logs nothing";
    Tap(b.key);
    Seconds(6);
    Settle();
    expected.push_back(b.log);
    EXPECT_EQ(adLogs->Logs(), expected);
  }
}

TEST_F(Reporting, OfferPopupsLogTheirGrant) {
  LoadOffers();
  Lumo::GlobalData::SetCheckPoint({2, {0, 1, -4}, {0, 0, 0}});
  world->Console().Execute("hit");
  ASSERT_NE(OpenPopup("PopupShield"), nullptr);
  Click("btnClaimShield");
  Seconds(6);
  Settle();
  // The whole list is compared, so an extra log would fail the test as much as a missing one.
  EXPECT_EQ(adLogs->Logs(), (std::vector<std::string>{"Reward Pop_Up_Shield level=2"}));
}

}  // namespace

// The blind box: the progress rule, the draw, the buttons' timing, the reward and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/AdsController.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"
#include "game/meta/BlindBox.h"
#include "tests/game/AdLogSpy.h"
#include "tests/game/meta/MetaFixture.h"

namespace testing_support {
namespace {

using Lumo::GlobalData;

// Drives the blind box through check point events and button clicks, then reads the stored
// progress, the views, the ad log and the player. A check point adds 33 to the progress and moves
// the bar. Below a full bar the panel offers the continue button; at 99 or more it goes on to the
// reveal, where a skin is claimed through a rewarded ad or declined. OneCheckPointClosed plays the
// ordinary round, OpenBox goes straight to the reveal, and CloseDone lets a closing finish before
// the next check point.
class BlindBoxTest : public MetaFixture {
 protected:
  /// From a checkpoint to the bar's arrival, then out through the continue button.
  void OneCheckPointClosed() {
    ReachCheckPoint();
    ASSERT_TRUE(WaitBarArrived());
    // WaitBarArrived also succeeds on the reveal, so this check tells the ordinary ending from an
    // opened box. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(Shown("btnContinueProgress"));
    Click("btnContinueProgress");
    CloseDone();
  }
  /// The interstitial asked for on the way out has gone and the panel has scaled out.
  void CloseDone() {
    StepFor(1000, [&] { return !Net().PanelShowing(); });
    Settle();
    Seconds(0.6);
  }
  /// From a stored 66 to the reveal view.
  void OpenBox() {
    // One step short of full: the next check point makes it 66 + 33 = 99, which opens the box.
    GlobalData::SetBlindBoxStatus(66);
    ReachCheckPoint();
    ASSERT_TRUE(WaitReveal());
  }
  float GetSkinScale() { return world->FindNode("btnGetSkin")->LocalScale().x; }
  int Count(const std::string& name) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == name; }));
  }
};

TEST_F(BlindBoxTest, FromZeroThreeCheckPointsStoreThirdsAndTheThirdOpensTheBox) {
  LoadMeta();
  GlobalData::SetBlindBoxStatus(0);
  // 0 + 33 = 33, then 33 + 33 = 66; both stay below 99, so the panel closes without a reveal and
  // the value is kept for the next round.
  for (int expected : {33, 66}) {
    OneCheckPointClosed();
    EXPECT_EQ(GlobalData::BlindBoxStatus(), expected);
    EXPECT_FALSE(Shown("nNewSkin"));
    EXPECT_FALSE(GlobalData::isShowPopUp);
  }
  ReachCheckPoint();
  ASSERT_TRUE(StepFor(100, [&] { return Panel()->isSetValue; }));  // scaled in, new target stored
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 99);
  ASSERT_TRUE(WaitReveal());
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 0);
  EXPECT_FALSE(Shown("nBlindBox"));
  EXPECT_FLOAT_EQ(Panel()->fillImage->FillAmount(), 0.0f);
}

TEST_F(BlindBoxTest, AStoredValueOfNinetyNineStoresOneThirtyTwoAndOpens) {
  LoadMeta();
  GlobalData::SetBlindBoxStatus(99);
  ReachCheckPoint();
  ASSERT_TRUE(StepFor(100, [&] { return Panel()->isSetValue; }));
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 132);
  // The stored number may pass 100 (99 + 33 = 132), but the bar's target stops at 1 rather than
  // 1.32.
  EXPECT_FLOAT_EQ(Panel()->targetValue, 1.0f);
  ASSERT_TRUE(WaitReveal());
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 0);
}

TEST_F(BlindBoxTest, TheProgressTextRoundsHalvesToEven) {
  struct Case {
    float value;
    const char* text;
  };
  // 12.5 and 37.5 are exact in binary, so they are true ties: 12.5 goes down to 12 and 37.5 up to
  // 38. Rounding halves up would give 13 for the first, rounding them down 37 for the second.
  for (const Case& c : {Case{0.125f, "12% to your new BLINDBOX!"}, Case{0.375f, "38% to your new BLINDBOX!"},
                        Case{0.33f, "33% to your new BLINDBOX!"}, Case{1.0f, "100% to your new BLINDBOX!"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lumo::BlindBoxPanel::ProgressText(c.value), c.text);
  }
}

TEST_F(BlindBoxTest, TheDrawNeverGivesAnOwnedSkin) {
  LoadMeta();
  Lumo::BlindBoxPanel* panel = Panel();
  // A fixed seed repeats the same draws on each run, and 1000 draws over 15 candidates leave
  // practically no chance that one is missed.
  Lumo::Ez::SeedRandom(7);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    panel->GetSkinReward();
    seen.insert(panel->numSkinReward);
  }
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 15);
  // Fifteen distinct ids with lowest 1 and highest 15 can only be 1 to 15, so each skin not yet
  // owned can come up.
  EXPECT_EQ(seen.size(), 15u);

  for (int id = 0; id < 16; ++id) {
    if (id != 9) GlobalData::AddSkin(id);
  }
  panel->GetSkinReward();
  EXPECT_EQ(panel->numSkinReward, 9);
  EXPECT_EQ(panel->blindBox->preview->Shown(), 9);
}

TEST_F(BlindBoxTest, GetSkinShowsTwoAndAHalfSecondsAfterTheBarFillsAndNoThanksOneSecondLater) {
  LoadMeta();
  // Taken before the first box: five boxes may add at most one entry, so timers left behind by
  // each reveal would show up at the end.
  const size_t groupsBefore = Lumo::ManagerGame::ListTimer().size();
  for (int box = 0; box < 5; ++box) {
    SCOPED_TRACE(box);
    OpenBox();
    EXPECT_EQ(GetSkinScale(), 0.0f);
    // The waits add up from the reveal: 2.48 s is just short of 2.5, 2.54 is past it, 3.44 is
    // short of 3.5 and 3.60 is past it.
    Seconds(2.48);
    EXPECT_EQ(GetSkinScale(), 0.0f);
    Seconds(0.06);
    EXPECT_GT(GetSkinScale(), 0.0f);
    EXPECT_FALSE(Shown("btnNoThanks"));
    Seconds(0.9);
    EXPECT_FALSE(Shown("btnNoThanks"));
    // Each timer calls back on the frame after it runs out.
    Seconds(0.16);
    EXPECT_TRUE(Shown("btnNoThanks"));
    Click("btnNoThanks");
    CloseDone();
    EXPECT_FALSE(GlobalData::isShowPopUp);
  }
  EXPECT_LE(Lumo::ManagerGame::ListTimer().size(), groupsBefore + 1);
}

TEST_F(BlindBoxTest, ARewardNotGrantedLeavesTheRevealAsItWas) {
  LoadMeta();
  for (auto outcome : {services::RewardedOutcome::NoFill, services::RewardedOutcome::Closed}) {
    SCOPED_TRACE(services::OutcomeName(outcome));
    OpenBox();
    Seconds(3.6);
    Net().QueueRewarded(outcome);
    Click("btnGetSkin");
    StepFor(600, [&] { return !Net().PanelShowing() && Net().ReportsPending() == 0; });
    Settle();
    EXPECT_TRUE(Shown("nNewSkin"));
    EXPECT_FALSE(Shown("nUnlock"));
    EXPECT_TRUE(Shown("btnNoThanks"));
    EXPECT_EQ(GlobalData::ListSkin().size(), 1u);
    Click("btnNoThanks");
    CloseDone();
  }
}

TEST_F(BlindBoxTest, AGrantedRewardGivesWearsAndAnnouncesTheSkinOnce) {
  LoadMeta();
  OpenBox();
  const int drawn = Panel()->numSkinReward;
  Seconds(3.6);
  events.clear();
  const auto adLogs = testing_support::AdLogSpy::Attach();
  Net().QueueRewarded(services::RewardedOutcome::Reward);
  Click("btnGetSkin");
  ASSERT_TRUE(StepFor(600, [&] { return Shown("nUnlock"); }));
  EXPECT_EQ(adLogs->Logs(), (std::vector<std::string>{"Reward Blind_Box_Panel level=" + std::to_string(GlobalData::CheckPoint().ID)}))
      << "the ad log after the grant";
  const auto& owned = GlobalData::ListSkin();
  EXPECT_NE(std::find(owned.begin(), owned.end(), drawn), owned.end());
  EXPECT_EQ(GlobalData::SkinSelected(), drawn);
  EXPECT_EQ(Count("EVENT_CHANGE_SKIN"), 1);
  EXPECT_EQ(player->ShownSkin(), drawn);
  EXPECT_FALSE(Shown("nNewSkin"));
  EXPECT_FALSE(Shown("btnNoThanks"));
  EXPECT_EQ(GetSkinScale(), 0.0f);
  Settle();
  // Counted again after the ads have drained, so a late report that granted the skin twice would
  // be caught.
  EXPECT_EQ(Count("EVENT_CHANGE_SKIN"), 1);
  Click("btnContinueUnlock");
  Seconds(0.6);
  EXPECT_FALSE(GlobalData::isShowPopUp);
  EXPECT_FALSE(Shown("nUnlock"));
  EXPECT_TRUE(Shown("nBlindBox"));
}

TEST_F(BlindBoxTest, ClosingAsksForTheInterstitialAndClosesWhateverItDoes) {
  LoadMeta();
  for (auto outcome : {services::InterstitialOutcome::Shown, services::InterstitialOutcome::NoFill}) {
    SCOPED_TRACE(services::OutcomeName(outcome));
    Lumo::AdsController::ResetSharedValues();
    // The time goes back to the clock's epoch in both passes, so the interstitial shown in the
    // first cannot count as a recent one in the second.
    Lumo::AdsController::m_TimeShowInterstitial = Lumo::AdsController::Clock::time_point{};
    ReachCheckPoint();
    Frames(2);
    EXPECT_TRUE(GlobalData::isShowPopUp);
    EXPECT_FALSE(Lumo::AdsController::isCallShowBanner.load());
    ASSERT_TRUE(WaitBarArrived());
    Net().QueueInterstitial(outcome);
    const auto adLogs = testing_support::AdLogSpy::Attach();
    Click("btnContinueProgress");
    // Asked for before the panel starts closing, and not waited for.
    EXPECT_EQ(Net().PanelShowing(), outcome == services::InterstitialOutcome::Shown);
    // The pop-up flag and the banner flag are already back while the interstitial may still be
    // showing: closing does not wait for the ad.
    EXPECT_FALSE(GlobalData::isShowPopUp);
    EXPECT_TRUE(Lumo::AdsController::isCallShowBanner.load());
    EXPECT_FALSE(Shown("imgBG"));
    CloseDone();
    EXPECT_EQ(adLogs->Logs(),
              (std::vector<std::string>{"Interstitial Blind_Box_Panel level=" + std::to_string(GlobalData::CheckPoint().ID)}))
        << "logged whatever the interstitial answered";
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_FALSE(Panel()->isHide);
    EXPECT_FALSE(Shown("BoxCamera"));
    const float z = player->GetNode().Position().z;
    KeyDown(engine::Key::W);
    Frames(10);
    KeyUp(engine::Key::W);
    Frames(2);
    EXPECT_GT(player->GetNode().Position().z, z + 0.2f) << "the player moves on after the panel";
  }
}

TEST_F(BlindBoxTest, WithEverySkinOwnedNoPanelOpensAndThePlayerMovesOn) {
  LoadMeta();
  for (int id = 0; id < 16; ++id) GlobalData::AddSkin(id);
  const bool bannerBefore = Lumo::AdsController::isCallShowBanner;
  ReachCheckPoint();
  Frames(2);
  EXPECT_FALSE(GlobalData::isShowPopUp);
  EXPECT_EQ(Lumo::AdsController::isCallShowBanner.load(), bannerBefore) << "the banner is left as it was";
  Seconds(1);
  EXPECT_FALSE(Shown("imgBG"));
  const engine::Vec3 before = player->GetNode().Position();
  KeyDown(engine::Key::W);
  Frames(2);
  KeyUp(engine::Key::W);
  EXPECT_GT(player->GetNode().Position().z, before.z);
}

TEST_F(BlindBoxTest, WalkingIntoANewCheckPointOpensThePanelAndAHeldStickMovesOnAfterIt) {
  // The trigger is 1 deep around z = -1, so it spans z from -1.5 to -0.5, and it is 8 wide, so a
  // walk along z with W crosses it.
  LoadMeta(R"({"name": "CP1", "layer": 12, "position": [0, 1, -1], "components": [
      {"type": "BoxCollider", "center": [0, 1, 0], "size": [8, 2, 1], "isTrigger": true},
      {"type": "CheckPointObject", "checkPointData": {"ID": 9}}]})");
  // Stays down until the end: the panel has to stop a player whose key is held, and the walk has
  // to resume without a new press.
  KeyDown(engine::Key::W);
  ASSERT_TRUE(StepFor(200, [&] { return Panel()->IsOpen(); }));
  EXPECT_TRUE(GlobalData::isShowPopUp);
  Seconds(0.5);  // the run slows to a stop
  const float z = player->GetNode().Position().z;
  Seconds(0.3);
  EXPECT_NEAR(player->GetNode().Position().z, z, 0.05f) << "the panel holds the player";
  ASSERT_TRUE(WaitBarArrived());
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 33);
  Click("btnContinueProgress");
  CloseDone();
  const float after = player->GetNode().Position().z;
  Seconds(0.5);
  KeyUp(engine::Key::W);
  EXPECT_GT(player->GetNode().Position().z, after + 0.5f);
}

TEST_F(BlindBoxTest, TheOpeningEventBurstsAndGrowsTheSkin) {
  LoadMeta();
  OpenBox();
  Lumo::BlindBox* box = Panel()->blindBox.Get();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(StepFor(200, [&] { return !box->anim->GetNode().ActiveSelf(); }));
  Seconds(0.6);
  EXPECT_FLOAT_EQ(box->skin->LocalScale().x, 1.0f);
  EXPECT_EQ(box->preview->Shown(), Panel()->numSkinReward);
}

TEST_F(BlindBoxTest, ReloadingTheSceneDuringTheRevealIsClean) {
  LoadMeta();
  OpenBox();
  // 2.6 s is after the first button's 2.5 and before the second's 3.5, so a timer is still running
  // when the scene is replaced; the 2 s afterwards pass its due time.
  Seconds(2.6);
  LoadMeta();
  Seconds(2);
  EXPECT_FALSE(GlobalData::isShowPopUp);
  EXPECT_FALSE(Shown("nNewSkin"));
}

}  // namespace
}  // namespace testing_support

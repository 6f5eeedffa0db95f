// The buff offers played through the input: claiming and closing each popup, its slides on real
// time while the game is frozen, a claim with no ad, the jetpack trigger, the first-use badges
// and the paid uses of the buttons, the buff notice and the hint hand.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/offers/BuffPanel.h"
#include "game/offers/FirstUseItem.h"
#include "game/offers/PopupJetpack.h"
#include "tests/game/offers/OffersFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Key;
using services::RewardedOutcome;

class OffersTest : public testing_support::OffersFixture {
 protected:
  /// Opens an offer as the game does: the jetpack popup as its trigger would, the shield popup
  /// with a hit.
  Lumo::Popup* Open(bool jetpack) {
    // The two ways in differ in what they leave behind: the hit also takes the player's life,
    // which the shield tests rely on when they check the hit points.
    if (jetpack) {
      Lumo::PopupJetpack::Show();
    } else {
      world->Console().Execute("hit");
    }
    return OpenPopup(jetpack ? "PopupJetpack" : "PopupShield");
  }
  // Counts over the commands recorded since the last LoadOffers, so a loop that loads the level
  // for each case starts each count at zero.
  size_t Count(const std::string& name) const { return static_cast<size_t>(std::count(events.begin(), events.end(), name)); }
  engine::Node* Badge(const char* name) { return NodeNamed(std::string("Hud/FirstUseItem/") + name); }
};

// One row per popup, so the same test body runs for both. `buff` is the command a claim must
// raise, and `adWhere` the place name expected in the grant's log line.
struct Offer {
  const char* name;
  bool jetpack;
  const char* claim;
  const char* close;
  const char* buff;
  const char* adWhere;
};
const Offer kOffers[] = {
    {"jetpack", true, "btnClaim", "btnCloseJetpack", "EVENT_JET_PACK", "Pop_Up_JetPack"},
    {"shield", false, "btnClaimShield", "btnCloseShield", "EVENT_SHIELD_UP", "Pop_Up_Shield"},
};

TEST_F(OffersTest, AClaimGivesTheBuffThenSlidesOutClosesOnceAndTheGameGoesOn) {
  for (const Offer& o : kOffers) {
    SCOPED_TRACE(o.name);
    LoadOffers();
    // Made anew for each offer and after the load, so the counts below see only the lines of this
    // claim.
    testing_support::LogCapture log;
    ASSERT_NE(Open(o.jetpack), nullptr);
    EXPECT_EQ(world->TimeScale(), 0);
    Click(o.claim);
    EXPECT_TRUE(Net().PanelShowing());
    // The wait is long because the ad has to play out and its report has to come back through the
    // dispatcher before the buff is given.
    ASSERT_TRUE(StepFor(400, [&] { return Count(o.buff) > 0; }));
    // The slide-out starts with the buff; the close comes at its end.
    const double buffAt = world->Time().unscaledTime;
    EXPECT_EQ(Count("EVENT_POPUP_CLOSE"), 0u);
    ASSERT_TRUE(StepFor(30, [&] { return Count("EVENT_POPUP_CLOSE") > 0; }));
    // Measured on unscaled time, because the popup slides while the game's own clock stands still.
    // The tolerance leaves room for the close to land on a frame boundary rather than at exactly
    // 0.3 s.
    EXPECT_NEAR(world->Time().unscaledTime - buffAt, 0.3, 0.021);
    const auto buff = std::find(events.begin(), events.end(), o.buff) - events.begin();
    const auto close = std::find(events.begin(), events.end(), "EVENT_POPUP_CLOSE") - events.begin();
    EXPECT_GT(close, buff);
    // One more second gives a second close the time to show up, so the count of 1 below means once
    // and not merely once so far.
    Seconds(1);
    EXPECT_EQ(Count("EVENT_POPUP_CLOSE"), 1u);
    EXPECT_EQ(world->TimeScale(), 1);
    EXPECT_EQ(log.Count(std::string("buff granted for an ad at ") + o.adWhere), 1u);
    // Counted without the place as well: together with the line above, this shows that no other
    // place granted a buff.
    EXPECT_EQ(log.Count("buff granted"), 1u);
    // The jetpack claim must leave the player flying. The shield popup was opened by a hit that
    // took the last hit point, so its claim must give one back and keep the player running instead
    // of dying.
    if (o.jetpack) {
      EXPECT_TRUE(gravity->isFlying);
    } else {
      EXPECT_EQ(player->Stats->HP(), 1);
      EXPECT_EQ(center->GetControlType(), Lumo::ControlType::RUN);
    }
  }
}

TEST_F(OffersTest, ACloseRaisesOnlyTheClose) {
  for (const Offer& o : kOffers) {
    SCOPED_TRACE(o.name);
    LoadOffers();
    testing_support::LogCapture log;
    ASSERT_NE(Open(o.jetpack), nullptr);
    Click(o.close);
    // Half a second covers the 0.3 s slide-out, and Settle then lets a late ad report arrive
    // before the counts are read.
    Seconds(0.5);
    Settle();
    EXPECT_EQ(Count("EVENT_POPUP_CLOSE"), 1u);
    EXPECT_EQ(Count(o.buff), 0u);
    EXPECT_EQ(log.Count("buff granted"), 0u);
    EXPECT_FALSE(Net().PanelShowing()) << "no ad was asked for";
    EXPECT_EQ(world->TimeScale(), 1);
  }
}

TEST_F(OffersTest, TheSlidesTakeThreeTenthsOfASecondOfRealTimeWhileTheGameIsFrozen) {
  LoadOffers();
  world->Console().Execute("hit");
  // Waits only until the content exists, not until it has slid in as OpenPopup does, because the
  // test needs to catch the slide near its start.
  ASSERT_TRUE(StepFor(200, [&] { return ContentX("PopupShield") != -9999.0f; }));
  const double gameTime = world->Time().time;
  const float start = ContentX("PopupShield");
  EXPECT_GT(start, 600) << "it begins off to the right";
  // 800 units in 0.3 s at an even pace, from wherever its first frame left it.
  const float startedAgo = (700 - start) / 800 * 0.3f;
  // Seven frames are 0.14 s. Had the content been caught at x = 660, it would have been moving for
  // 40 / 800 * 0.3 = 0.015 s, so the expected place is 700 - 800 * 0.155 / 0.3, about 286.7.
  Frames(7, 0.02);
  EXPECT_NEAR(ContentX("PopupShield"), 700 - 800 * (startedAgo + 0.14f) / 0.3f, 1);
  ASSERT_TRUE(OpenPopup("PopupShield") != nullptr);
  EXPECT_EQ(world->Time().time, gameTime) << "the game is frozen";
  Click("btnCloseShield");
  // Six frames are 0.12 s of the 0.3 s slide-out, so the content is under way and the close not
  // yet reported. The ten frames further down bring it to 0.32 s, past the end.
  Frames(6, 0.02);
  EXPECT_GT(ContentX("PopupShield"), 100);
  EXPECT_LT(ContentX("PopupShield"), 600);
  EXPECT_EQ(Count("EVENT_POPUP_CLOSE"), 0u);
  Frames(10, 0.02);
  EXPECT_EQ(Count("EVENT_POPUP_CLOSE"), 1u);
  EXPECT_EQ(world->TimeScale(), 1);
}

TEST_F(OffersTest, WithNoAdThePopupStaysOpenAndTheGamePausedUntilAClaimPays) {
  LoadOffers();
  ASSERT_NE(Open(false), nullptr);
  // The queued outcomes are used up in order, one for each claim: the first finds no ad, the
  // second has its ad closed early. The third claim finds the queue empty, and the local network
  // then pays the reward.
  Net().QueueRewarded(RewardedOutcome::NoFill);
  Net().QueueRewarded(RewardedOutcome::Closed);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "no ad" : "closed early");
    Click("btnClaimShield");
    Seconds(3);
    Settle();
    // A failed claim must leave everything as the hit left it: popup open, time stopped, no hit
    // points and no shield. Otherwise the player could not try again.
    EXPECT_TRUE(world->FindNode("PopupShield")->ActiveSelf());
    EXPECT_EQ(world->TimeScale(), 0);
    EXPECT_EQ(Count("EVENT_SHIELD_UP"), 0u);
    EXPECT_EQ(player->Stats->HP(), 0);
  }
  Click("btnClaimShield");
  Seconds(5);
  Settle();
  EXPECT_EQ(Count("EVENT_SHIELD_UP"), 1u);
}

TEST_F(OffersTest, TheJetpackTriggerOffersOncePerWalkInAndNothingInFlight) {
  // The trigger is 2 deep around z = 0, so it spans z from -1 to 1. The player starts at z = -4,
  // and W walks towards it.
  LoadOffers(R"({"name": "Offer", "layer": 12, "position": [0, 2, 0],
      "components": [{"type": "BoxCollider", "size": [4, 2, 2], "isTrigger": true}, {"type": "TriggerJetFly"}]})");
  KeyDown(Key::W);
  ASSERT_TRUE(StepFor(150, [&] { return Count("EVENT_POPUP_SHOW") > 0; }));
  KeyUp(Key::W);
  ASSERT_NE(OpenPopup("PopupJetpack"), nullptr);
  Seconds(0.5);
  EXPECT_EQ(Count("EVENT_POPUP_SHOW"), 1u) << "once for the player, whatever its colliders";
  Click("btnCloseJetpack");
  Seconds(0.5);
  // Back out and in again: a new offer.
  KeyDown(Key::S);
  // z = -2.5 is 1.5 in front of the trigger's near face, far enough for the player's colliders to
  // have left it, so the next walk in counts as a new one.
  ASSERT_TRUE(StepFor(150, [&] { return player->Position().z < -2.5f; }));
  KeyUp(Key::S);
  KeyDown(Key::W);
  ASSERT_TRUE(StepFor(150, [&] { return Count("EVENT_POPUP_SHOW") > 1; }));
  KeyUp(Key::W);
  ASSERT_NE(OpenPopup("PopupJetpack"), nullptr);
  Click("btnCloseJetpack");
  Seconds(0.5);
  // Out once more and in flying: nothing.
  KeyDown(Key::S);
  ASSERT_TRUE(StepFor(150, [&] { return player->Position().z < -2.5f; }));
  KeyUp(Key::S);
  // This is the first use of the jetpack button, which is free, so the flight starts at once with
  // no ad in between.
  Tap(Key::F);
  ASSERT_TRUE(gravity->isFlying);
  KeyDown(Key::W);
  // z = 1.5 lies beyond the far face at 1, so the player has flown through the whole trigger
  // before the count is checked; it must still be the 2 from the walks.
  ASSERT_TRUE(StepFor(150, [&] { return player->Position().z > 1.5f; }));
  KeyUp(Key::W);
  EXPECT_EQ(Count("EVENT_POPUP_SHOW"), 2u);
}

TEST_F(OffersTest, BadgesShowTheFreeUseFirstAndTheAdAfterItWhichThenPays) {
  LoadOffers();
  struct Button {
    const char* name;
    Key key;
    const char* free;
    const char* ad;
    const char* adWhere;
    // A function and not a stored value, because the same row is asked before the press, after it
    // and again once the buff has run out.
    std::function<bool()> granted;
  };
  const Button buttons[] = {
      {"jetpack", Key::F, "imgFreeShoes", "imgAdsShoes", "Button_Jetpack", [this] { return gravity->isFlying; }},
      {"shield", Key::G, "imgFreeShield", "imgAdsShield", "Button_Shield", [this] { return player->Stats->GOD_MODE; }},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(Badge(b.free)->ActiveSelf()) << "a fresh install: free";
    EXPECT_FALSE(Badge(b.ad)->ActiveSelf());
    Tap(b.key);
    EXPECT_TRUE(b.granted()) << "the first press grants at once";
    EXPECT_FALSE(Net().PanelShowing());
    EXPECT_FALSE(Badge(b.free)->ActiveSelf());
    EXPECT_TRUE(Badge(b.ad)->ActiveSelf());
  }
  // Long enough for both buffs to run out, the shield's thirty seconds being the longer. A buff
  // still running would make the checks of the paid use pass without an ad.
  Seconds(31);
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    ASSERT_FALSE(b.granted());
    testing_support::LogCapture log;
    // Only one outcome is queued, so the first ad is closed early and the next press gets the
    // default, a paid reward.
    Net().QueueRewarded(RewardedOutcome::Closed);
    Tap(b.key);
    ASSERT_TRUE(Net().PanelShowing()) << "the second press asks for a rewarded ad";
    Seconds(3);
    Settle();
    EXPECT_FALSE(b.granted()) << "an ad closed early grants nothing";
    Tap(b.key);
    Seconds(5);
    Settle();
    EXPECT_TRUE(b.granted());
    EXPECT_EQ(log.Count(std::string("buff granted for an ad at ") + b.adWhere), 1u);
  }
  EXPECT_TRUE(Lumo::GlobalData::FirstShoes());
  EXPECT_TRUE(Lumo::GlobalData::FirstShield());
}

TEST_F(OffersTest, AJetpackGrantSlidesInTheShieldNoticeWhoseButtonPutsItAway) {
  LoadOffers();
  auto* panel = NodeNamed("Hud/BuffPanel")->GetComponent<Lumo::BuffPanel>();
  ASSERT_NE(panel, nullptr);
  // The notice is put away by its scale, x and y at 0, and not by switching its node off, so the
  // test reads the scale to tell whether it is up.
  EXPECT_EQ(panel->GetNode().LocalScale(), engine::Vec3(0, 0, 1));
  ASSERT_NE(Open(true), nullptr);
  Click("btnClaim");
  Seconds(5);
  Settle();
  // The grant comes with the ad's report, so a further second is given for the notice to grow to
  // its full size.
  Seconds(1);
  EXPECT_EQ(panel->GetNode().LocalScale(), engine::Vec3(1));
  EXPECT_TRUE(panel->nShield->ActiveSelf());
  EXPECT_FALSE(panel->nJetPack->ActiveSelf());
  // Put away on real time, so a frozen game does not keep it up.
  world->SetTimeScale(0);
  Click("btnBuffShieldOk");
  // The shield part goes at the click itself, while the panel's scale is given half a second to
  // reach 0.
  EXPECT_FALSE(panel->nShield->ActiveSelf());
  Seconds(0.5);
  EXPECT_EQ(panel->GetNode().LocalScale().x, 0);
  world->SetTimeScale(1);
  // The revive check brings the shield notice up again, which shows that the button put it away
  // without using it up.
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_CHECK_REVIVE);
  Seconds(0.6);
  EXPECT_TRUE(panel->nShield->ActiveSelf());
  EXPECT_EQ(panel->GetNode().LocalScale(), engine::Vec3(1));
}

TEST_F(OffersTest, TheHintHandPointsAtTheDoorButtonAndTheScanButton) {
  Lumo::GlobalData::SetStatusHand(1);  // the left hand's button, the scan anchor, is shown
  LoadOffers();
  auto* item = NodeNamed("Hud/FirstUseItem")->GetComponent<Lumo::FirstUseItem>();
  ASSERT_NE(item, nullptr);
  engine::Node& hand = item->tutHand->GetNode();
  EXPECT_FALSE(hand.ActiveSelf());
  // Steps one frame before reading, then compares the centres on screen. The half-unit tolerance
  // takes up rounding between two widgets that may hang on different parents.
  const auto pointsAt = [&](const char* widget) {
    Frame();
    EXPECT_TRUE(hand.ActiveSelf()) << widget;
    const engine::Vec2 at = CentreOf("tutHand");
    const engine::Vec2 anchor = CentreOf(widget);
    EXPECT_NEAR(at.x, anchor.x, 0.5f) << widget;
    EXPECT_NEAR(at.y, anchor.y, 0.5f) << widget;
  };
  NodeNamed("Hud/btnOpenDoor")->SetActive(true);  // as beside a door
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_FIRST_OPEN_DOOR);
  pointsAt("btnOpenDoor");
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_FIRST_SCAN);
  pointsAt("BtnHandL");
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_DONE_TUTORIAL);
  EXPECT_FALSE(hand.ActiveSelf());
}

TEST_F(OffersTest, TheDoorHintIsSkippedWithoutADoorButton) {
  LoadOffers();
  auto* item = NodeNamed("Hud/FirstUseItem")->GetComponent<Lumo::FirstUseItem>();
  ASSERT_NE(item, nullptr);
  // Dropping the reference stands in for a HUD that has no door button. The command must then
  // leave the hand hidden and warn once instead of following an empty reference.
  item->btnOpenDoor = {};
  testing_support::LogCapture log(engine::log::Level::Warn);
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_FIRST_OPEN_DOOR);
  EXPECT_FALSE(item->tutHand->GetNode().ActiveSelf());
  EXPECT_EQ(log.Count("door hint"), 1u);
}

}  // namespace

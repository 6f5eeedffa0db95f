// The revive: a hit freezes the game with the life gone and offers the shield; the reward
// brings the player back with a 30-second shield before the close is reported; a close lets the
// death run to the end of the game; a shielded hit and an offer that cannot show.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/core/ManagerEvent.h"
#include "game/combat/Attack.h"
#include "tests/game/offers/OffersFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"

namespace {

using Lumo::ControlType;

class ReviveTest : public testing_support::OffersFixture {
 protected:
  Lumo::PlayerGetHit* Hit() { return player->GetComponent<Lumo::PlayerGetHit>(); }
  engine::FreeLookCamera* Cam() { return Hit()->camCine.Get(); }
  size_t Count(const std::string& name) const { return static_cast<size_t>(std::count(events.begin(), events.end(), name)); }
  /// An enemy two metres ahead and its attack object, as the combat layer fills it in.
  Lumo::Attack* EnemyAttack() {
    Lumo::Unit* enemy = UnitNamed("Enemy");
    auto* attack = NodeNamed("EnemyAttack")->GetComponent<Lumo::Attack>();
    attack->attackInfo.dataEventAttack.User = enemy;
    return attack;
  }
  static std::string Enemy() {
    return UnitJson("Enemy", 10, "[0, 1, -2]", 10) + R"(, {"name": "EnemyAttack", "components": [{"type": "AttackInstant", "ID": 1}]})";
  }
};

TEST_F(ReviveTest, AHitFreezesTheGameTakesTheLifeAndTurnsTheCameraToTheAttacker) {
  struct Case {
    const char* name;
    /// 0: the enemy's attack; 1: the same attack once its attacker is gone; 2: the console's hit.
    int how;
    bool onAttacker;
  };
  for (const Case& c : {Case{"an enemy's hit", 0, true}, Case{"an attacker that is gone", 1, false},
                        Case{"the console's hit", 2, false}}) {
    SCOPED_TRACE(c.name);
    LoadOffers(Enemy());
    Lumo::Unit* enemy = UnitNamed("Enemy");
    ASSERT_NE(enemy, nullptr);
    testing_support::StepUntil(world, [&] { return enemy->InitDone(); });
    engine::Node* own = Cam()->lookAt.Get();
    if (c.how == 2) {
      EXPECT_EQ(world->Console().Execute("hit"), "the player is hit");
    } else {
      Lumo::Attack* attack = EnemyAttack();
      if (c.how == 1) {
        world->DestroyImmediate(&enemy->GetNode());
      }
      Hit()->OnHit(attack);
    }
    EXPECT_EQ(world->TimeScale(), 0);
    EXPECT_EQ(player->Stats->HP(), 0);
    if (c.onAttacker) {
      EXPECT_EQ(Cam()->lookAt.Get(), enemy->Body());
      EXPECT_EQ(Cam()->minDistance, 4);
    } else {
      EXPECT_EQ(Cam()->lookAt.Get(), own) << "the camera stays on the player";
      EXPECT_FLOAT_EQ(Cam()->minDistance, 0.1f);
    }
    ASSERT_NE(OpenPopup("PopupShield"), nullptr);
    EXPECT_EQ(Count("EVENT_POPUP_SHOW"), 1u);
    // A second hit while the offer is open changes nothing.
    EXPECT_EQ(world->Console().Execute("hit"), "the player is already down");
    Seconds(1);
    EXPECT_EQ(Count("EVENT_POPUP_SHOW"), 1u);
    EXPECT_EQ(center->GetControlType(), ControlType::RUN);
  }
}

TEST_F(ReviveTest, AClaimedShieldGivesOneHitPointBeforeTheCloseAndThirtySecondsOfShield) {
  LoadOffers(Enemy());
  Lumo::Unit* enemy = UnitNamed("Enemy");
  testing_support::StepUntil(world, [&] { return enemy->InitDone(); });
  float hpAtClose = -1;
  double closedAt = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_POPUP_CLOSE, [&] {
    hpAtClose = player->Stats->HP();
    closedAt = world->Time().time;
  });
  Hit()->OnHit(EnemyAttack());
  ASSERT_NE(OpenPopup("PopupShield"), nullptr);
  Click("btnClaimShield");
  Seconds(5);
  Settle();
  ASSERT_TRUE(StepFor(30, [&] { return hpAtClose >= 0; }));
  EXPECT_EQ(hpAtClose, 1) << "revived before the close is reported, so no death follows";
  EXPECT_EQ(world->TimeScale(), 1);
  EXPECT_EQ(Cam()->lookAt.Get(), Hit()->nTarget.Get()) << "the camera is back on the player";
  EXPECT_FLOAT_EQ(Cam()->minDistance, 0.1f);
  EXPECT_TRUE(Hit()->nShield->ActiveSelf());
  Seconds(2);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);

  // Shielded, a hit changes nothing: no freeze, no offer.
  Hit()->OnHit(EnemyAttack());
  EXPECT_EQ(world->TimeScale(), 1);
  EXPECT_EQ(player->Stats->HP(), 1);
  Seconds(1);
  EXPECT_EQ(Count("EVENT_POPUP_SHOW"), 1u);
  // The shield's time runs from the close, when the game goes on.
  while (world->Time().time - closedAt < 29.9) Frame();
  EXPECT_TRUE(player->Stats->GOD_MODE) << "thirty seconds of shield";
  while (world->Time().time - closedAt < 30.1) Frame();
  EXPECT_FALSE(player->Stats->GOD_MODE) << "and no more";
  EXPECT_FALSE(Hit()->nShield->ActiveSelf());
}

TEST_F(ReviveTest, ClosingTheOfferLetsTheDeathRunAndTheGameEndsWithItsAnimation) {
  LoadOffers();
  world->Console().Execute("hit");
  ASSERT_NE(OpenPopup("PopupShield"), nullptr);
  Click("btnCloseShield");
  ASSERT_TRUE(StepFor(30, [&] { return Count("EVENT_POPUP_CLOSE") > 0; }));
  EXPECT_EQ(center->GetControlType(), ControlType::DEAD);
  EXPECT_EQ(world->TimeScale(), 1);
  EXPECT_EQ(Count("EVENT_END_GAME"), 0u) << "only at the end of the death animation";
  Seconds(1.5);
  EXPECT_EQ(Count("EVENT_END_GAME"), 1u);
  EXPECT_EQ(Count("EVENT_SHIELD_UP"), 0u);
}

TEST_F(ReviveTest, AShieldOfferThatCannotBeShownCountsAsDeclined) {
  LoadOffers("", {0, 1, -4}, false);
  testing_support::LogCapture log(engine::log::Level::Warn);
  world->Console().Execute("hit");
  EXPECT_EQ(log.Count("PopupShield is not shown"), 1u);
  EXPECT_EQ(world->TimeScale(), 1) << "the game goes on";
  EXPECT_EQ(center->GetControlType(), ControlType::DEAD);
  Seconds(1.5);
  EXPECT_EQ(Count("EVENT_END_GAME"), 1u);
}

}  // namespace

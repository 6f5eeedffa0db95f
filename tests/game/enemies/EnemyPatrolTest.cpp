// The patrol: its turns and legs, and the pause for an attack on what comes into reach, taken up
// again from where it stopped.
#include <gtest/gtest.h>

#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyPatrolAttack.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

class EnemyPatrolTest : public testing_support::EnemyFixture {
 protected:
  /// The shipped patrol from (0, 0, 0) to (0, 0, 8), 2 s a leg.
  static std::string Patrol() {
    return Copy("EnemyPatrol", "P", {0, 0, 0}, R"({"type": "EnemyPatrol", "from": [0, 0, 0], "to": [0, 0, 8], "durationPatrol": 2})");
  }
  Lumo::EnemyPatrol* P() { return Get<Lumo::EnemyPatrol>("P"); }
  float Yaw() { return P()->GetNode().LocalEulerAngles().y; }
  float Z() { return P()->Position().z; }
};

TEST_F(EnemyPatrolTest, ItTurnsInAQuarterSecondWalksEachLegInItsTimeAndTurnsRound) {
  LoadWorld(Floor("Floor", {0, 0, 4}, {10, 0, 20}) + ", " + Patrol());
  // Started with the unit: time is counted from its first leg.
  ASSERT_TRUE(RunUntil(1, [&] { return Z() > 0.01f; }));
  const double start = Now() - 0.27;  // a quarter-second turn, then one frame of the walk
  struct Mark {
    double at;
    float z;
    float yaw;
  };
  const Mark marks[] = {
      {1.25, 4, 0},       // halfway along the first leg
      {2.25, 8, 0},       // at `to`
      {2.375, 8, 90},     // halfway round: the angle is blended as a number
      {2.5, 8, 180},      // facing back
      {3.5, 4, 180},      // halfway back
      {4.5, 0, 180},      // at `from`
      {5.75, 4, 0},       // out again, turned the long way back to 0
  };
  const float perFrame = 4 * static_cast<float>(kDt);  // 4 m/s
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.at);
    Run(start + m.at - Now());
    EXPECT_NEAR(Z(), m.z, perFrame + 0.02f);
    const float yaw = Yaw() > 359.5f ? 0 : Yaw();
    EXPECT_NEAR(yaw, m.yaw, 180 * kDt / 0.25 + 1);
  }
}

TEST_F(EnemyPatrolTest, AnAttackPausesTheLegAndItsEndTakesTheLegUpAgainForAFullLegsTime) {
  LoadWorld(Floor("Floor", {0, 0, 4}, {10, 0, 20}) + ", " + Dummy("Bot", {0, 0, 4}) + ", " + Patrol());
  ASSERT_TRUE(RunUntil(3, [&] { return !P()->IsPatrolling(); })) << "the bot comes into reach";
  const float stoppedAt = Z();
  EXPECT_GT(stoppedAt, 2);
  EXPECT_LT(stoppedAt, 4);
  ASSERT_TRUE(RunUntil(1.5, [&] { return P()->IsPatrolling(); })) << "the bite ends";
  EXPECT_EQ(record.Count("EVENT_ATTACK P"), 1u);
  EXPECT_LT(UnitNamed("Bot")->Stats->HP(), UnitNamed("Bot")->Stats->MaxHP());
  EXPECT_NEAR(Z(), stoppedAt, 0.01f) << "it stood still while it bit";
  const double resumed = Now();
  ASSERT_TRUE(RunUntil(3, [&] { return Z() > 7.99f; }));
  EXPECT_NEAR(Now() - resumed, 0.25 + 2, 2 * kDt) << "the rest of the leg takes a whole leg's time";
}

TEST_F(EnemyPatrolTest, ItsTargetIsTheNearestUnitInSightReachableOrNotAndNeverItself) {
  // The patrol's own layer among those it attacks, a bot high out of any reach, one further off.
  LoadWorld(Floor("Floor", {0, 0, 4}, {10, 0, 20}) + ", " + Dummy("High", {1, 2, 0.5f}) + ", " + Dummy("Low", {-3, 0, 0}) + ", " +
            Copy("EnemyPatrol", "P", {0, 0, 0},
                 R"({"type": "EnemyAI", "tree": ""}, {"type": "EnemyPatrolAttack", "LayerAttack": ["Bot", "Enemy"], "VisionRange": 4})"));
  auto* attack = Get<Lumo::EnemyPatrolAttack>("P");
  attack->FindTargets();
  ASSERT_NE(attack->Target.Get(), nullptr);
  EXPECT_EQ(attack->Target->GetNode().Name(), "High");
  UnitNamed("High")->GetNode().SetActive(false);
  UnitNamed("Low")->GetNode().SetActive(false);
  attack->FindTargets();
  EXPECT_EQ(attack->Target.Get(), nullptr);
}

}  // namespace

// The full enemy's attacking property: whom it picks (the player whenever it can be walked to,
// never itself), its range stop and the end of an attack.
#include <gtest/gtest.h>

#include "game/enemies/EnemyAttackAuto.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using testing_support::EnemyFixture;

class EnemyAttackAutoTest : public EnemyFixture {
 protected:
  /// The shipped enemy with no tree, so only the test asks it things.
  static std::string Still(engine::Vec3 at, const std::string& layers = R"(["Player", "Bot"])") {
    return Copy("Enemy", "E", at,
                R"({"type": "EnemyAI", "tree": ""}, {"type": "EnemyAttackAuto", "LayerAttack": )" + layers + "}");
  }
  Lumo::EnemyAttackAuto* Attack() { return Get<Lumo::EnemyAttackAuto>("E"); }
  std::string TargetName() {
    Lumo::Unit* t = Attack()->Target.Get();
    return t != nullptr ? t->GetNode().Name() : "none";
  }
};

TEST_F(EnemyAttackAutoTest, ThePlayerWinsWheneverItCanBeWalkedToElseTheNearestOtherUnitAndNeverItself) {
  struct Case {
    const char* name;
    std::string level;
    engine::Vec3 spawn;
    const char* layers;
    const char* expected;
  };
  const std::string floor = Floor("Floor", {0, 0, 0}, {40, 0, 40});
  // 5 x 5 and 3 m high: neither its top nor the floor under its middle is on the mesh.
  const std::string ledge = Block("Ledge", {0, 1.5f, 5}, {5, 3, 5});
  // A walkway 2.5 m over the floor: the mesh runs on under it.
  const std::string walkway = BareGround("Walkway", {0, 2.25f, 5}, {4, 0.5f, 4});
  const Case cases[] = {
      {"a nearer bot loses to the reachable player", floor + ", " + Dummy("Bot", {1.5f, 0, 0}), {0, 1, 4}, R"(["Player", "Bot"])", "Player"},
      {"the player on a walkway is reached on the floor under it", floor + ", " + walkway + ", " + Dummy("Bot", {1.5f, 0, 0}),
       {0, 3.5f, 5}, R"(["Player", "Bot"])", "Player"},
      {"the player on a ledge out of reach: the nearest bot", floor + ", " + ledge + ", " + Dummy("Far", {4, 0, -1}) + ", " + Dummy("Near", {-2, 0, 0}),
       {0, 4, 5}, R"(["Player", "Bot"])", "Near"},
      {"the player on the ledge alone: none", floor + ", " + ledge, {0, 4, 5}, R"(["Player", "Bot"])", "none"},
      {"only the enemy itself in sight: none", floor, {15, 1, 15}, R"(["Player", "Bot", "Enemy"])", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadWithPlayer(c.level + ", " + Still({0, 0, 0}, c.layers), c.spawn);
    Run(1);  // the player lands
    Attack()->FindTargets();
    EXPECT_EQ(TargetName(), c.expected);
  }
}

TEST_F(EnemyAttackAutoTest, NoVisionSeesNoOne) {
  LoadWorld(Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + Dummy("Bot", {1, 0, 0}) + ", " + Still({0, 0, 0}));
  Attack()->VisionRange = 0;
  Attack()->FindTargets();
  EXPECT_EQ(TargetName(), "none");
  Attack()->VisionRange = 5;
  Attack()->FindTargets();
  EXPECT_EQ(TargetName(), "Bot");
}

TEST_F(EnemyAttackAutoTest, ReachingTheTargetHoldsTheAgentAndTheEndOfTheAttackLetsItGo) {
  LoadWorld(Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + Dummy("Bot", {0, 0, 1.2f}) + ", " + Still({0, 0, 0}));
  Attack()->FindTargets();
  ASSERT_EQ(TargetName(), "Bot");
  engine::NavAgent* agent = AgentOf("E");
  ASSERT_TRUE(Attack()->IsOnRange());
  EXPECT_TRUE(agent->IsStopped());
  ASSERT_TRUE(Attack()->CheckWeapon());
  UnitNamed("E")->OnSignal(Lumo::UnitSignal::Attack);
  // The attack clip lands the blow at 0.45 s and ends at 0.9 s.
  ASSERT_TRUE(RunUntil(1.5, [&] { return !agent->IsStopped(); }));
  EXPECT_EQ(record.Count("EVENT_ATTACK E"), 1u);
  EXPECT_EQ(record.Count("sound enemy_attack"), 1u);
  EXPECT_LT(UnitNamed("Bot")->Stats->HP(), UnitNamed("Bot")->Stats->MaxHP()) << "the swing hit the bot";
}

}  // namespace

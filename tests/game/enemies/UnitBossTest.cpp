// The boss: its chase step (re-targeting only past 0.5 m, standing when the quarry is off the
// mesh, running on after a frame without it), its wander and how the wander ends, its
// conditions, and its kill volume on the shipped player.
#include <gtest/gtest.h>

#include "engine/bt/BehaviourAgent.h"
#include "engine/bt/BehaviourTree.h"
#include "game/enemies/UnitBoss.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using Lumo::ControlType;

// Drives the boss over a small arena and reads its state back after counted frames. LoadArena
// builds the floor, one block and a bare node as the quarry, then keeps the boss in `b`; tests
// teleport the quarry, step, and look at the agent's destination, the animator and the boss's
// flags. With an empty tree the test itself calls SetCanMove, Idle or GoRandom; with a tree the
// boss makes those choices.
class UnitBossTest : public testing_support::EnemyFixture {
 protected:
  /// The shipped boss chasing the node "Quarry"; `tree` "" leaves it to the test.
  void LoadArena(engine::Vec3 boss, engine::Vec3 quarry, const std::string& tree = R"("")") {
    // The block covers z 7 to 13 with its top at y 3, so a quarry at (0, 3, 10) stands 3 m above
    // the floor and 3 m in from the nearest edge, far from the mesh. `tree` is pasted into the
    // JSON as it is, so the argument must bring its own quotes.
    LoadWorld(Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Block("Block", {0, 1.5f, 10}, {6, 3, 6}) + R"(, {"name": "Quarry", "position": )" +
              Vec(quarry) + "}, " +
              Copy("UnitBoss", "Boss", boss, R"({"type": "UnitBoss", "player": "Quarry"}, {"type": "BehaviourAgent", "tree": )" + tree + "}"));
    b = Get<Lumo::UnitBoss>("Boss");
    ASSERT_NE(b, nullptr);
  }
  engine::NavAgent* Agent() { return b->Agent(); }
  void PutQuarry(engine::Vec3 at) { NodeNamed("Quarry")->SetPosition(at); }
  // Reads the animator's flag, not the agent, so a test can tell the running animation from actual
  // movement.
  bool Running() { return b->Anim()->GetBool("isRunning"); }

  Lumo::UnitBoss* b = nullptr;
};

TEST_F(UnitBossTest, TheChaseReTargetsOnlyWhenThePointNearThePlayerMovesMoreThanHalfAMetre) {
  struct Case {
    float shift;
    bool retargets;
  };
  for (const Case& c : {Case{0.4f, false}, Case{0.6f, true}}) {
    SCOPED_TRACE(c.shift);
    LoadArena({0, 0, -15}, {-8, 0, 0});
    b->SetCanMove();
    Step();
    const engine::Vec3 first = Agent()->Destination();
    // The destination may be a mesh point close to the quarry instead of its exact position, hence
    // the tolerance.
    ASSERT_LT(glm::distance(first, engine::Vec3(-8, 0, 0)), 0.2f);
    EXPECT_TRUE(Running());
    PutQuarry({-8 + c.shift, 0, 0});
    Step();
    if (c.retargets) {
      // The old destination lay within 0.2 m of x = -8, so it is at least 0.4 m from -7.4 and
      // cannot pass here.
      EXPECT_LT(glm::distance(Agent()->Destination(), engine::Vec3(-8 + c.shift, 0, 0)), 0.2f);
    } else {
      // Exact equality: even a slightly different destination would mean the chase had set a new
      // one.
      EXPECT_EQ(Agent()->Destination(), first);
    }
  }
}

TEST_F(UnitBossTest, OffTheMeshThePlayerLeavesTheBossStandingAndAWanderWalksItAgain) {
  LoadArena({0, 0, -15}, {-8, 0, 0});
  b->SetCanMove();
  Run(1);
  ASSERT_TRUE(Running());
  PutQuarry({-8, 5, 0});  // 5 m up: no mesh within 2 m of it
  // The first second lets the boss come to a halt; only the next one is measured for drift.
  Run(1);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(Agent()->IsStopped());
  const engine::Vec3 stood = b->Position();
  Run(1);
  EXPECT_LT(glm::distance(b->Position(), stood), 0.01f) << "it stands still";
  b->Idle();
  b->GoRandom();
  EXPECT_TRUE(b->isGoRandom);
  EXPECT_TRUE(Running());
  Run(1);
  // The quarry is still off the mesh, so this distance can only come from the wander, which has to
  // release the stopped agent.
  EXPECT_GT(glm::distance(b->Position(), stood), 1.0f) << "the wander walks it";
}

TEST_F(UnitBossTest, ThePlayerOffTheMeshForOneFrameAndBackAtTheSamePointLeavesTheBossRunningOn) {
  LoadArena({0, 0, -15}, {-8, 0, 5});
  b->SetCanMove();
  Run(1);
  PutQuarry({-8, 5, 5});
  Step();
  // Back at the same point, the quarry has not moved the 0.5 m that calls for a new destination,
  // so the boss must resume without relying on that rule.
  PutQuarry({-8, 0, 5});
  const engine::Vec3 was = b->Position();
  Run(0.5);
  EXPECT_GT(glm::distance(b->Position(), was), 1.5f);
  EXPECT_TRUE(Running());
}

TEST_F(UnitBossTest, AWanderEndsAtOnceWhenAPathToThePlayerOpensAndTheTreeGoesBackToTheChase) {
  LoadArena({0, 0, -15}, {0, 3, 10}, R"("bt/Boss")");  // the quarry on the block, out of reach
  ASSERT_TRUE(RunUntil(1, [&] { return b->isGoRandom; }));
  EXPECT_FALSE(b->canMove);
  EXPECT_FALSE(b->HasValidPathToPlayer());
  Run(0.3);
  // If the wander had already arrived, its end below would prove nothing about the path that
  // opens.
  ASSERT_TRUE(b->isGoRandom) << "still on its way to the wander point";
  PutQuarry({4, 0, -4});
  Step();
  EXPECT_FALSE(b->isGoRandom);
  // One frame ends the wander, and the next lets the tree choose the chase.
  Step();
  EXPECT_TRUE(b->canMove);
  ASSERT_TRUE(RunUntil(5, [&] { return glm::distance(b->Position(), engine::Vec3(4, 0, -4)) < Agent()->stoppingDistance + 0.4f; }));
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase"})) << "the chase has its music";
  PutQuarry({0, 3, 10});
  ASSERT_TRUE(RunUntil(2, [&] { return b->isGoRandom; }));
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase", "music music_normal"}))
      << "a wander brings the normal music back";
}

TEST_F(UnitBossTest, AWanderWithNoMeshNearItsPointEndsInTheTickThatStartsIt) {
  // The floor ends 20 m from the origin, so at (100, 100) the boss has no mesh around it.
  LoadArena({100, 0, 100}, {0, 0, 0});
  auto* bt = Get<engine::BehaviourAgent>("Boss");
  std::string error;
  bt->restartWhenDone = false;
  bt->SetTree(engine::BehaviourTree::Parse(nlohmann::json::parse(R"({"root": {"type": "action", "action": "GoRandom"}})"), "bt/Test", error));
  // No time passes in this tick, so Success cannot come from a wander that ran its course.
  EXPECT_EQ(bt->Tick(0), engine::BtStatus::Success);
  EXPECT_FALSE(b->isGoRandom);
}

TEST_F(UnitBossTest, ItsConditionsAskForAPathToThePlayerAndHalfAMetreToIt) {
  struct Case {
    engine::Vec3 quarry;
    bool path;
    bool attack;
  };
  // In turn: 0.3 m away, within the half metre; about 11 m away over open floor; on top of the
  // block, with no path.
  const Case cases[] = {{{0, 0, -14.7f}, true, true}, {{5, 0, -5}, true, false}, {{0, 3, 10}, false, false}};
  for (const Case& c : cases) {
    LoadArena({0, 0, -15}, c.quarry);
    SCOPED_TRACE(Vec(c.quarry));
    EXPECT_EQ(b->HasValidPathToPlayer(), c.path);
    EXPECT_EQ(b->CanAttackToPlayer(), c.attack);
  }
}

TEST_F(UnitBossTest, TheShippedBossRunsThePlayerDownAndItsKillVolumeKills) {
  // Only the UnitBoss component is overridden, so the template's own tree decides what the boss
  // does.
  LoadWithPlayer(Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Copy("UnitBoss", "Boss", {0, 0, -12}, R"({"type": "UnitBoss", "player": "Player"})"),
                 {0, 1, 4});
  b = Get<Lumo::UnitBoss>("Boss");
  ASSERT_TRUE(RunUntil(8, [&] { return center->GetControlType() == ControlType::DEAD; }));
  EXPECT_LT(glm::distance(b->Position(), player->Position()), 3.5f);
}

}  // namespace

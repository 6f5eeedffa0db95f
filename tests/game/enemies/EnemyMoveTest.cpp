// The full enemy's walking property: chasing a target it can reach (itself, or under it at the
// enemy's height) and giving up on one it cannot, the chase music, wandering round home, and an
// agent that a range check held never staying held once the enemy is told to walk.
#include <gtest/gtest.h>

#include "engine/bt/BehaviourTree.h"
#include "game/combat/Weapon.h"
#include "game/enemies/EnemyAttackAuto.h"
#include "game/enemies/EnemyMove.h"
#include "game/unit/UnitAI.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using testing_support::EnemyFixture;

std::shared_ptr<const engine::BehaviourTree> Tree(const std::string& rootJson) {
  std::string error;
  auto t = engine::BehaviourTree::Parse(nlohmann::json::parse(R"({"root": )" + rootJson + "}"), "bt/Test", error);
  EXPECT_NE(t, nullptr) << error;
  return t;
}

std::string Task(const char* action, const char* time) {
  return std::string(R"({"type": "action", "action": "UnitTask", "params": {"action": ")") + action + R"(", "time": )" + time + "}}";
}

class EnemyMoveTest : public EnemyFixture {
 protected:
  static std::string Still(engine::Vec3 at) { return Copy("Enemy", "E", at, R"({"type": "EnemyAI", "tree": ""})"); }
  Lumo::EnemyAttackAuto* Attack() { return Get<Lumo::EnemyAttackAuto>("E"); }
  Lumo::EnemyMove* Move() { return Get<Lumo::EnemyMove>("E"); }
  Lumo::UnitAI* AI() { return Get<Lumo::UnitAI>("E"); }
  engine::NavAgent* Agent() { return AgentOf("E"); }
  engine::Vec3 At() { return NodeNamed("E")->Position(); }
};

TEST_F(EnemyMoveTest, AChaseGoesToTheTargetOrUnderItAndGivesUpOnOneItCannotReachInTheSameFrame) {
  struct Case {
    const char* name;
    engine::Vec3 target;
    bool chased;
    engine::Vec3 destination;
  };
  const Case cases[] = {
      {"on the floor", {6, 0, 0}, true, {6, 0, 0}},
      {"hanging 2.6 m over the floor: the point under it", {6, 2.6f, 0}, true, {6, 0, 0}},
      {"over a block's middle: nowhere", {6, 3, 6}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadWorld(Floor("Floor", {0, 0, 0}, {30, 0, 30}) + ", " + Block("Block", {6, 1.5f, 6}, {5, 3, 5}) + ", " +
              Dummy("Bot", c.target) + ", " + Still({0, 0, -6}));
    Attack()->Target = UnitNamed("Bot");
    AI()->SetTree(Tree(Task("MoveToTarget", "0.3")));
    Step();
    ASSERT_NE(AI()->unitTask, nullptr);
    if (c.chased) {
      EXPECT_TRUE(AI()->unitTask->IsRunning());
      EXPECT_EQ(Attack()->Target.Get(), UnitNamed("Bot"));
      EXPECT_LT(glm::distance(Agent()->Destination(), c.destination), 0.3f);
    } else {
      EXPECT_FALSE(AI()->unitTask->IsRunning()) << "the task ends in the frame it gives up";
      EXPECT_EQ(Attack()->Target.Get(), nullptr);
      EXPECT_FALSE(Agent()->HasPath() || Agent()->PathPending());
    }
  }
}

TEST_F(EnemyMoveTest, TheChaseMusicPlaysWhileThePlayerIsChasedAndTheNormalMusicWhenItChasesAnotherOrWanders) {
  LoadWithPlayer(Floor("Floor", {0, 0, 0}, {30, 0, 30}) + ", " + Dummy("Bot", {-4, 0, 8}) + ", " + Still({0, 0, 8}), {0, 1, 0});
  Run(0.5);
  Lumo::Unit* e = UnitNamed("E");
  auto chase = [&](const char* who) {
    Attack()->Target = UnitNamed(who);
    e->OnSignal(Lumo::UnitSignal::MoveToTarget);
    Step();
  };
  chase("Player");
  chase("Bot");
  chase("Player");
  // The enemy walks up to the player; a wander starts only once it has stopped.
  ASSERT_TRUE(RunUntil(5, [&] { return !Move()->isMoving; }));
  e->OnSignal(Lumo::UnitSignal::GoRandom);
  Step();
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase", "music music_normal",
                                                      "music music_chase", "music music_normal"}));
}

TEST_F(EnemyMoveTest, TheChaseMusicLastsUntilTheLastChaserStopsOrIsGone) {
  LoadWithPlayer(Floor("Floor", {0, 0, 0}, {30, 0, 30}) + ", " + Still({0, 0, 8}) + ", " +
                     Copy("Enemy", "F", {6, 0, 8}, R"({"type": "EnemyAI", "tree": ""})"),
                 {0, 1, 0});
  Run(0.5);
  for (const char* name : {"E", "F"}) {
    Get<Lumo::EnemyAttackAuto>(name)->Target = player;
    UnitNamed(name)->OnSignal(Lumo::UnitSignal::MoveToTarget);
  }
  Step();
  ASSERT_TRUE(RunUntil(5, [&] { return !Move()->isMoving; }));
  UnitNamed("E")->OnSignal(Lumo::UnitSignal::GoRandom);
  Step();
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase"}))
      << "one enemy wanders off while the other still chases";
  world->Destroy(NodeNamed("F"));
  Step(2);
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase", "music music_normal"}))
      << "the last chaser gone, the normal music comes back";
}

TEST_F(EnemyMoveTest, AWanderGoesToAMeshPointNearHomeOnlyWhenItHasStoppedAndNowhereWithoutMeshNear) {
  LoadWorld(Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Still({0, 0, 0}));
  Lumo::Unit* e = UnitNamed("E");
  e->OnSignal(Lumo::UnitSignal::GoRandom);
  Step();
  ASSERT_TRUE(Move()->isMoving);
  const engine::Vec3 first = Agent()->Destination();
  EXPECT_LE(glm::length(engine::Vec3(first.x, 0, first.z)), Move()->radius);
  EXPECT_NEAR(first.y, 0, 0.2f);
  e->OnSignal(Lumo::UnitSignal::GoRandom);
  EXPECT_EQ(Agent()->Destination(), first) << "still on its way: the second wander does nothing";
  ASSERT_TRUE(RunUntil(10, [&] { return !Move()->isMoving; }));
  EXPECT_LT(glm::distance(At(), first), Agent()->stoppingDistance + 0.1f);

  // Home far off the mesh: the enemy stays where it is, and a timed wander still ends.
  Run(1);  // the agent slows to a stop
  Move()->localPos = {200, 0, 200};
  const engine::Vec3 before = At();
  AI()->SetTree(Tree(Task("GoRandom", "1")));
  Step();
  auto task = AI()->unitTask;
  ASSERT_NE(task, nullptr);
  Run(0.9);
  EXPECT_TRUE(task->IsRunning());
  Run(0.2);
  EXPECT_FALSE(task->IsRunning());
  EXPECT_LT(glm::distance(At(), before), 0.05f);
}

// A tree that tests the range before the weapon: the range check holds the agent on every pass
// while the weapon cools, and with the target gone from its reach no attack would let it go.
TEST_F(EnemyMoveTest, AnEnemyHeldByItsRangeCheckWalksAgainWithinHalfASecondOnceTheTargetIsOutOfReach) {
  const std::string tree = R"({"type": "repeat", "child": {"type": "sequence", "children": [)" + Task("FindTarget", "0") +
                           R"(, {"type": "selector", "children": [
        {"type": "sequence", "children": [{"type": "condition", "query": "IsTargetValid"}, {"type": "condition", "query": "IsOnRange"},
                                          {"type": "condition", "query": "CheckWeapon"}, )" +
                           Task("Attack", "-1") + R"(]},
        {"type": "sequence", "children": [{"type": "condition", "query": "IsTargetValid"},
                                          {"type": "condition", "query": "CanMoveToTarget"}, )" +
                           Task("MoveToTarget", "0.3") + "]}, " + Task("GoRandom", "1") + "]}]}}";
  struct Case {
    const char* name;
    engine::Vec3 goesTo;
  };
  const Case cases[] = {
      {"the target steps away", {0, 0, 5}},
      {"the target goes out of reach", {6, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadWorld(Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Block("Block", {6, 1.5f, 6}, {5, 3, 5}) + ", " +
              Dummy("Bot", {0, 0, 1.4f}) + ", " + Still({0, 0, 0}));
    AI()->SetTree(Tree(tree));
    Lumo::Weapon* weapon = Get<Lumo::Weapon>("E/nVisual/nHand");
    ASSERT_NE(weapon, nullptr);
    // One swing; then, while the weapon cools, each pass holds the agent in range and goes on
    // to the chase branch.
    ASSERT_TRUE(RunUntil(3, [&] {
      const auto& task = AI()->unitTask;
      return record.Count("EVENT_ATTACK E") == 1 && !weapon->ReadyToAttack() && task != nullptr &&
             task->action == Lumo::UnitSignal::MoveToTarget && task->IsRunning();
    }));
    UnitNamed("Bot")->GetNode().SetPosition(c.goesTo);
    const engine::Vec3 held = At();
    Run(0.5);
    EXPECT_GT(glm::distance(At(), held), 0.3f) << "it walks again";
    EXPECT_FALSE(Agent()->IsStopped());
  }
}

}  // namespace

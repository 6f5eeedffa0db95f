// The enemies' content: the shipped templates and the demo scene load and play without a
// complaint, and bad values in a scene are refused at load naming the file, the node and the field.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Templates.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/QuaiDiLungTung.h"
#include "game/enemies/UnitBoss.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class EnemyContentTest : public testing_support::EnemyFixture {};

// Every case loads one small scene and looks for the expected text inside the error. Where the
// expected text stops at the field name, as for nFace and unitAttackAuto, the wording after it is
// left open.
TEST_F(EnemyContentTest, BadValuesAreRefusedAtLoadNamingTheFileTheNodeAndTheField) {
  struct Case {
    const char* name;
    std::string node;
    const char* says;
  };
  const std::string agent = R"({"type": "NavAgent"})";
  // The cases built with Copy start from a shipped template and override one component, so the
  // fault lies in that override. The hand-written nodes instead leave out a component that another
  // one needs. The boss with radius 0 names itself as player, which keeps the missing-player error
  // from hiding the radius error. In the walker case E has an agent and F has none, so the error
  // must name F: an agent elsewhere in the scene does not count.
  const Case cases[] = {
      {"negative vision", Copy("Enemy", "E", {0, 0, 0}, R"({"type": "EnemyAttackAuto", "VisionRange": -1})"),
       "node 'E', component 'EnemyAttackAuto', field 'VisionRange': must not be negative"},
      {"negative wander radius", Copy("Enemy", "E", {0, 0, 0}, R"({"type": "EnemyMove", "radius": -2})"),
       "node 'E', component 'EnemyMove', field 'radius': must not be negative"},
      {"a patrol leg of no time", Copy("EnemyPatrol", "P", {0, 0, 0}, R"({"type": "EnemyPatrol", "durationPatrol": 0})"),
       "node 'P', component 'EnemyPatrol', field 'durationPatrol': must be above 0"},
      {"negative patrol vision", Copy("EnemyPatrol", "P", {0, 0, 0}, R"({"type": "EnemyPatrolAttack", "VisionRange": -3})"),
       "node 'P', component 'EnemyPatrolAttack', field 'VisionRange': must not be negative"},
      {"a dart of no time", Copy("BotJumpScare", "S", {0, 0, 0}, R"({"type": "BotJumpScare", "timeGo": -1})"),
       "node 'S', component 'BotJumpScare', field 'timeGo': must be above 0"},
      {"a boss sampling nowhere", Copy("UnitBoss", "B", {0, 0, 0}, R"({"type": "UnitBoss", "player": "B", "navMeshCheckRadius": 0})"),
       "node 'B', component 'UnitBoss', field 'navMeshCheckRadius': must be above 0"},
      {"a placed boss with no player", Copy("UnitBoss", "B", {0, 0, 0}),
       "node 'B', component 'UnitBoss', field 'player': needs the player to chase"},
      {"a boss with no agent", R"({"name": "B", "components": [{"type": "UnitBoss", "player": "B"}]})",
       "node 'B', component 'UnitBoss', field 'agent': needs a NavAgent"},
      {"a wanderer with no face", R"({"name": "W", "components": [{"type": "QuaiDiLungTung"}]})",
       "node 'W', component 'QuaiDiLungTung', field 'nFace'"},
      {"an enemy walker with no agent", R"({"name": "E", "components": [{"type": "Enemy"}, {"type": "EnemyAttackAuto"}, )" + agent +
                                            R"(]}, {"name": "F", "components": [{"type": "Enemy"}, {"type": "UnitAttackAuto"}, {"type": "EnemyMove"}]})",
       "node 'F', component 'EnemyMove', field 'navMeshAgent': needs a NavAgent"},
      {"an enemy walker with nothing that finds targets", R"({"name": "E", "components": [{"type": "Enemy"}, {"type": "EnemyMove"}, )" + agent + "]}",
       "node 'E', component 'EnemyMove', field 'unitAttackAuto'"},
      {"an enemy's attack with no agent", R"({"name": "E", "components": [{"type": "Enemy"}, {"type": "EnemyAttackAuto"}]})",
       "node 'E', component 'EnemyAttackAuto', field 'agent': needs a NavAgent"},
      {"a chaser with no agent", R"({"name": "C", "components": [{"type": "EnemyChase"}]})",
       "node 'C', component 'EnemyChase', field 'agent': needs a NavAgent"},
      {"a patrol's attack with no patrol", R"({"name": "P", "components": [{"type": "Enemy"}, {"type": "EnemyPatrolAttack"}]})",
       "node 'P', component 'EnemyPatrolAttack', field 'enemy': needs an EnemyPatrol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = world.LoadSceneText(R"({"name": "bad", "nodes": [)" + c.node + "]}", "bad.json");
    // A load that succeeds fails the case too, because an empty error does not contain the
    // expected text. The error itself is printed on failure.
    EXPECT_NE(error.find(std::string("bad.json: ") + c.says), std::string::npos) << error;
  }
}

TEST_F(EnemyContentTest, TheShippedTemplatesLoadAndThePlacedBossTakesItsPlayerFromTheScene) {
  for (const char* key : {"Enemy", "EnemyPatrol", "EnemyChase", "QuaiDiLungTung", "BotJumpScare", "UnitBoss"}) {
    SCOPED_TRACE(key);
    testing_support::LogCapture log;
    // The boss template loads here without a player, although a placed copy without one is
    // refused. The requirement holds for bosses in a scene, not for the template.
    EXPECT_NE(world->GetTemplates().Get(key), nullptr) << log.Count("");
  }
  // A bare node is enough for Hero, as the test only checks that the name in the override is
  // resolved to that node.
  LoadWorld(Floor("Floor", {0, 0, 0}, {20, 0, 20}) + R"(, {"name": "Hero"}, )" +
            Copy("UnitBoss", "Boss", {0, 0, 0}, R"({"type": "UnitBoss", "player": "Hero"})"));
  EXPECT_EQ(Get<Lumo::UnitBoss>("Boss")->player.Get(), NodeNamed("Hero"));
}

TEST_F(EnemyContentTest, TheDemoSceneRunsAMinuteWithoutAComplaintAndEveryKindDoesItsWork) {
  // The capture starts before the scene is loaded, so complaints made while loading count as well
  // as those made during the minute.
  testing_support::LogCapture log;
  std::string error;
  auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("EnemyDemo"), error);
  ASSERT_NE(scene, nullptr) << error;
  world->ReplaceActiveScene(std::move(scene));
  Step();
  FindPlayer();
  // Waiting for the units also clears the record, so the attacks counted below all fall after this
  // point.
  WaitForUnits();
  // Despite its name this reads the position at the moment of the call. It is used again after the
  // run to get the end positions.
  const auto start = [&](const char* path) { return NodeNamed(path)->Position(); };
  const engine::Vec3 boss = start("Arena/UnitBoss"), wanderer = start("Yard/QuaiDiLungTung"), patrol = start("Beat/EnemyPatrol");
  Lumo::Unit* dummy = UnitNamed("Hunt/Dummy");
  ASSERT_NE(dummy, nullptr);
  Run(60);
  EXPECT_EQ(log.Count("", engine::log::Level::Error), 0u);
  EXPECT_EQ(log.Count("", engine::log::Level::Warn), 0u);
  // Count compares whole notes, so the attacks of EnemyPatrol are not counted as attacks of Enemy.
  EXPECT_GE(record.Count("EVENT_ATTACK Enemy"), 3u) << "the enemy went for the dummy";
  EXPECT_GE(record.Count("EVENT_ATTACK EnemyPatrol"), 1u) << "the patrol bit the dummy on its way";
  // This compares only the first and last positions, so it measures how far the boss ended up from
  // its start, not the length of its path.
  EXPECT_GT(glm::distance(start("Arena/UnitBoss"), boss), 2.0f) << "the boss wandered, the player being out of its reach";
  EXPECT_GT(glm::distance(start("Yard/QuaiDiLungTung"), wanderer), 1.0f);
  EXPECT_NE(start("Beat/EnemyPatrol"), patrol);
  EXPECT_EQ(center->GetControlType(), Lumo::ControlType::RUN) << "the player in its pen is safe";
  const engine::Vec3 yard = start("Yard/QuaiDiLungTung");
  // The yard is the 10 by 10 square around x -14, z 41.
  EXPECT_TRUE(yard.x > -19 && yard.x < -9 && yard.z > 36 && yard.z < 46) << "the wanderer stayed in its yard";
}

}  // namespace

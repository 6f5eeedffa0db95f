// The bots and enemies placed in the shipped level: the scene loads without a complaint, every
// area stands over ground that carries the mesh, and the zones play as a person meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/bots/Area.h"
#include "game/bots/Bot.h"
#include "game/bots/LogicBot.h"
#include "game/bots/UnitBot.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Plays the shipped scene without a window and checks how its bots, enemies and navigation mesh
// behave. A test first calls LoadAt, which stores a checkpoint, loads the scene with the player at
// a given place and waits for the units. It then steps time or presses keys, and reads the outcome
// from nodes, stats and the fixture's record of events. BotStandTest runs the same fixture over a
// table of starting places.
class BotLevelTest : public testing_support::EnemyFixture {
 protected:
  /// The shipped scene from stored checkpoint `id`, standing where it stands.
  void LoadAt(int id, engine::Vec3 at) {
    // Only the ID changes; the other stored fields are written back as they were. The write has to
    // come before the load, which raises the ID: LoadAt(7, ...) stores 6 and the scene starts from
    // 7.
    Lumo::CheckPointData cp = Lumo::GlobalData::CheckPoint();
    cp.ID = id - 1;  // the load moves it on by one
    Lumo::GlobalData::SetCheckPoint(cp);
    LoadGameScene(at);
    WaitForUnits();
  }
};

TEST_F(BotLevelTest, TheGameSceneLoadsItsBotsAndEnemiesWithoutAComplaint) {
  // The capture has to exist before LoadAt, or messages logged during the load would be missed.
  testing_support::LogCapture log;
  LoadAt(7, {0, 1, 362});
  Run(5);
  // Reports the text of each captured line, since the count below could not tell which message
  // came.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.message;
  EXPECT_EQ(log.Count("", engine::log::Level::Warn), 0u);
}

}  // namespace

namespace {

TEST_F(BotLevelTest, FromCheckpointSevenTheRoamersAreOutNamedAndRoamingAndTheYardEnemyCatchesThem) {
  LoadAt(7, {0, 1, 362});
  std::vector<Lumo::UnitBot*> roamers;
  for (const char* n : {"Z7/Roamers/Roamer0", "Z7/Roamers/Roamer1", "Z7/Roamers/Roamer2"}) {
    engine::Node* node = NodeNamed(n);
    ASSERT_NE(node, nullptr) << n;
    EXPECT_TRUE(node->ActiveSelf()) << n << " is out from its checkpoint";
    roamers.push_back(node->GetComponent<Lumo::UnitBot>());
  }
  // Start positions are read after this second, so the 2 m check below measures the following six
  // seconds only.
  Run(1);
  std::vector<engine::Vec3> start;
  for (auto* r : roamers) {
    EXPECT_FALSE(r->txtName->text.empty());
    start.push_back(r->Position());
  }
  Run(6);
  for (size_t i = 0; i < roamers.size(); ++i) EXPECT_GT(glm::distance(roamers[i]->Position(), start[i]), 2.0f) << i;
  // Their tags turn with the camera, whichever way the roamers walk.
  engine::Node* camera = world->FindNode("MainCamera");
  ASSERT_NE(camera, nullptr);
  // For unit vectors the dot product is the cosine of the angle between them, so 1 within 0.001
  // allows a tag to be about 2.5 degrees off the camera's direction.
  for (auto* r : roamers) EXPECT_NEAR(glm::dot(r->txtName->GetNode().Forward(), camera->Forward()), 1.0f, 1e-3f);
  // Any one of the three roamers will do, and the time limit is long because they have to wander
  // into the enemy's reach first.
  ASSERT_TRUE(RunUntil(90, [&] { return std::any_of(roamers.begin(), roamers.end(), [](auto* r) { return r->Stats->HP() <= 0; }); }))
      << "the yard's enemy caught a roamer";
  EXPECT_EQ(record.Count("EVENT_END_GAME"), 0u);
  EXPECT_GT(player->Stats->HP(), 0) << "the player on the walkway is out of its reach";
}

TEST_F(BotLevelTest, EveryAreaStandsOverGroundWithTheMeshAndTheMeshLiesOnTheFloorsOnlyWhereItShould) {
  LoadAt(4, {0, 1, 192});
  auto& physics = world->GetSystem<engine::PhysicsWorld>();
  auto& nav = world->GetSystem<engine::NavSystem>();
  const auto areas = world->FindComponents<Lumo::Area>(true);
  for (Lumo::Area* a : areas) {
    SCOPED_TRACE(a->GetNode().Path());
    engine::RaycastHit hit;
    engine::QueryFilter ground;
    ground.mask = Lumo::Area::GroundMask();
    // The ASSERT stops the test at the first area without ground, because the hit point is used
    // right below.
    ASSERT_TRUE(physics.Raycast(a->GetNode().Position(), {0, -1, 0}, 2, hit, ground)) << "ground within 2 m below";
    engine::NavHit onMesh;
    // The mesh is sampled at the ray's hit point and not at the area, which may hang up to 2 m
    // above the floor and would miss with a reach of 0.1.
    EXPECT_TRUE(nav.SamplePosition(hit.point, 0.1f, engine::kNavAllAreas, onMesh)) << "the mesh within 0.1 of the ground";
  }
  // Without a minimum, an empty list would let the loop above pass with nothing checked.
  EXPECT_GE(areas.size(), 7u) << "the hall's spawn areas and its route";

  // Where they walk the mesh lies within 0.05 of the floor.
  for (const engine::Vec3 floor : {engine::Vec3(0, 1, 205), engine::Vec3(-10, 1, 235), engine::Vec3(-19, 2, 236),
                                   engine::Vec3(-15, 1, 375), engine::Vec3(0, 0, 440), engine::Vec3(-10, 0, 450)}) {
    engine::NavHit onMesh;
    ASSERT_TRUE(nav.SamplePosition(floor, 0.3f, engine::kNavAllAreas, onMesh)) << floor.x << " " << floor.z;
    // The search reaches 0.3 so that a point is found at all; the height is then held to the
    // tighter 0.05.
    EXPECT_NEAR(onMesh.position.y, floor.y, 0.05f) << floor.x << " " << floor.z;
  }
  // Off the mesh: the ledge's top and 1.5 m round its foot, the arena's platform, the way out.
  struct Off {
    const char* what;
    engine::Vec3 at;
    // Search distance around the point in which no mesh may be found.
    float within;
  };
  // The ladder's foot uses 1.45, just under the 1.5 m kept free, so the mesh edge at the border of
  // that ring is not picked up.
  for (const Off& o : {Off{"the ledge's top", {0, 4, 222}, 1.0f}, Off{"the ladder's foot", {1, 1, 219.9f}, 1.45f},
                       Off{"the arena's platform", {11, 3, 450}, 1.0f}, Off{"the way out of the arena", {0, 0, 464}, 1.0f}}) {
    engine::NavHit onMesh;
    EXPECT_FALSE(nav.SamplePosition(o.at, o.within, engine::kNavAllAreas, onMesh)) << o.what;
  }
  // The arena's mesh joins nothing outside it.
  EXPECT_NE(nav.CalculatePath({0, 0, 440}, {0, 1, 206}, engine::kNavAllAreas).status, engine::NavPathStatus::Complete);
  // Any status but Complete passes. Both end points were found on the mesh in the floor check
  // above, so a point off the mesh cannot be the reason for a missing path.
  EXPECT_NE(nav.CalculatePath({0, 0, 440}, {-15, 1, 375}, engine::kNavAllAreas).status, engine::NavPathStatus::Complete);
}

}  // namespace

namespace {

/// One scene per case.
struct StandCase {
  const char* name;
  // Goes to LoadAt, so the stored ID is one lower until the load raises it.
  int checkPoint;
  engine::Vec3 at;
  // World z past which the W key is let go and the player stands still.
  float stopAt;
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BotStandTest : public BotLevelTest, public testing::WithParamInterface<StandCase> {};

TEST_P(BotStandTest, StandingStillThereEndsTheGameWithNoOffer) {
  const StandCase& c = GetParam();
  LoadAt(c.checkPoint, c.at);
  KeyDown(engine::Key::W);
  // The player walks along +z: from 192 to 197.6 in the chaser case and from 422 to 430.5 in the
  // arena case.
  ASSERT_TRUE(RunUntil(6, [&] { return player->Position().z > c.stopAt; }));
  KeyUp(engine::Key::W);
  ASSERT_TRUE(RunUntil(14, [&] { return record.Count("EVENT_END_GAME") > 0; })) << "caught standing still";
  EXPECT_EQ(record.Count("EVENT_POPUP_SHOW"), 0u) << "no shield is offered";
  // The record keeps past changes of the time scale, so a short freeze that was already lifted
  // would show here too.
  EXPECT_EQ(record.Count("timescale 0"), 0u) << "no freeze";
}

INSTANTIATE_TEST_SUITE_P(Monsters, BotStandTest,
                         testing::Values(StandCase{"chaser", 4, {0, 1, 192}, 197.6f}, StandCase{"arena", 8, {0, 1, 422}, 430.5f}),
                         [](const testing::TestParamInfo<StandCase>& info) { return std::string(info.param.name); });

TEST_F(BotLevelTest, WithTheRoamersOutTheShieldButtonShieldsThePlayerAloneAndAnAcceptedShieldToo) {
  LoadAt(7, {0, 1, 362});
  std::vector<Lumo::Unit*> roamers;
  for (const char* n : {"Z7/Roamers/Roamer0", "Z7/Roamers/Roamer1", "Z7/Roamers/Roamer2"}) roamers.push_back(UnitNamed(n));
  Run(0.5);
  Tap(engine::Key::G);
  Run(0.5);
  EXPECT_TRUE(player->Stats->GOD_MODE) << "the player's shield is up";
  // Roamers are units with Stats of their own, so a shield given to every unit instead of the
  // player would be seen here.
  for (Lumo::Unit* r : roamers) EXPECT_FALSE(r->Stats->GOD_MODE) << r->GetNode().Name();
  // The event names no receiver, so a roamer reacting to it would be shielded or harmed along with
  // the player.
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_SHIELD_UP);  // what an accepted offer sends
  Step();
  for (Lumo::Unit* r : roamers) {
    EXPECT_FALSE(r->Stats->GOD_MODE) << r->GetNode().Name();
    EXPECT_GT(r->Stats->HP(), 0) << "an accepted shield does not touch the roamers";
  }
}

}  // namespace

namespace {

TEST_F(BotLevelTest, InTheHallWalkersComeNamedWalkTheirWayAndHopOntoTheStage) {
  LoadAt(4, {3, 1, 233});  // a checkpoint stored in the hall, on the player's way
  auto* logic = NodeNamed("Z4/BotSpawner")->GetComponent<Lumo::LogicBot>();
  ASSERT_NE(logic, nullptr);
  bool onStage = false;
  size_t most = 0;
  for (int i = 0; i < static_cast<int>(40 / kDt); ++i) {
    Step();
    // Equal names fall together in the set, so its size matches the number of walkers out only if
    // all names differ. Two walkers with empty tags would fail as well.
    std::set<std::string> names;
    size_t out = 0;
    for (const auto& h : logic->listBot) {
      Lumo::Bot* b = h.Get();
      if (b == nullptr || !b->GetNode().ActiveSelf()) continue;
      ++out;
      names.insert(b->name.held);
      // Matches the raised floor point (-19, 2, 236) from the mesh test: height just under 2 and x
      // below -15.
      if (b->Position().y > 1.9f && b->Position().x < -15) onStage = true;
    }
    ASSERT_EQ(names.size(), out) << "two walkers out with one name at " << Now();
    most = std::max(most, out);
  }
  // With fewer than two walkers out at once, the name check in the loop would have had nothing to
  // compare.
  EXPECT_GE(most, 2u) << "walkers came while the player stood within reach";
  EXPECT_TRUE(onStage) << "a walker hopped from the jump spot onto the stage";
  EXPECT_GT(player->Stats->HP(), 0) << "the hall's enemy keeps to the far side";
}

}  // namespace

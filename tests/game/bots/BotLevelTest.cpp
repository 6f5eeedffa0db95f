// The bots and enemies placed in the shipped level: the scene loads without a complaint, every
// area stands over ground that carries the mesh, and the zones play as a person meets them.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/bots/Area.h"
#include "game/bots/UnitBot.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class BotLevelTest : public testing_support::EnemyFixture {
 protected:
  /// The shipped scene from stored checkpoint `id`, standing where it stands.
  void LoadAt(int id, engine::Vec3 at) {
    Lumo::CheckPointData cp = Lumo::GlobalData::CheckPoint();
    cp.ID = id - 1;  // the load moves it on by one
    Lumo::GlobalData::SetCheckPoint(cp);
    LoadGameScene(at);
    WaitForUnits();
  }
};

TEST_F(BotLevelTest, TheGameSceneLoadsItsBotsAndEnemiesWithoutAComplaint) {
  testing_support::LogCapture log;
  LoadAt(7, {0, 1, 362});
  Run(5);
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
  Run(1);
  std::vector<engine::Vec3> start;
  for (auto* r : roamers) {
    EXPECT_FALSE(r->txtName->text.empty());
    start.push_back(r->Position());
  }
  Run(6);
  for (size_t i = 0; i < roamers.size(); ++i) EXPECT_GT(glm::distance(roamers[i]->Position(), start[i]), 2.0f) << i;
  ASSERT_TRUE(RunUntil(90, [&] { return std::any_of(roamers.begin(), roamers.end(), [](auto* r) { return r->Stats->HP() <= 0; }); }))
      << "the yard's enemy caught a roamer";
  EXPECT_EQ(record.Count("EVENT_END_GAME"), 0u);
  EXPECT_GT(player->Stats->HP(), 0) << "the player on the walkway is out of its reach";
}

TEST_F(BotLevelTest, EveryAreaOfTheLevelStandsWithinTwoMetresOverGroundThatCarriesTheMesh) {
  LoadAt(4, {0, 1, 192});
  auto& physics = world->GetSystem<engine::PhysicsWorld>();
  auto& nav = world->GetSystem<engine::NavSystem>();
  const auto areas = world->FindComponents<Lumo::Area>(true);
  for (Lumo::Area* a : areas) {
    SCOPED_TRACE(a->GetNode().Path());
    engine::RaycastHit hit;
    engine::QueryFilter ground;
    ground.mask = Lumo::Area::GroundMask();
    ASSERT_TRUE(physics.Raycast(a->GetNode().Position(), {0, -1, 0}, 2, hit, ground)) << "ground within 2 m below";
    engine::NavHit onMesh;
    EXPECT_TRUE(nav.SamplePosition(hit.point, 0.1f, engine::kNavAllAreas, onMesh)) << "the mesh within 0.1 of the ground";
  }
  EXPECT_GE(areas.size(), 7u) << "the hall's spawn areas and its route";
}

}  // namespace

namespace {

/// One scene per case.
struct StandCase {
  const char* name;
  int checkPoint;
  engine::Vec3 at;
  float stopAt;
};

class BotStandTest : public BotLevelTest, public testing::WithParamInterface<StandCase> {};

TEST_P(BotStandTest, StandingStillThereEndsTheGameWithNoOffer) {
  const StandCase& c = GetParam();
  LoadAt(c.checkPoint, c.at);
  KeyDown(engine::Key::W);
  ASSERT_TRUE(RunUntil(6, [&] { return player->Position().z > c.stopAt; }));
  KeyUp(engine::Key::W);
  ASSERT_TRUE(RunUntil(14, [&] { return record.Count("EVENT_END_GAME") > 0; })) << "caught standing still";
  EXPECT_EQ(record.Count("EVENT_POPUP_SHOW"), 0u) << "no shield is offered";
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
  for (Lumo::Unit* r : roamers) EXPECT_FALSE(r->Stats->GOD_MODE) << r->GetNode().Name();
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_SHIELD_UP);  // what an accepted offer sends
  Step();
  for (Lumo::Unit* r : roamers) {
    EXPECT_FALSE(r->Stats->GOD_MODE) << r->GetNode().Name();
    EXPECT_GT(r->Stats->HP(), 0) << "an accepted shield does not touch the roamers";
  }
}

}  // namespace

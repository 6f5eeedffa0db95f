// Walkers, roamers, their areas, the group switch and the name pool, in small levels of our own
// with the shipped templates, trees and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Node.h"
#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"
#include "game/bots/AreaJump.h"
#include "game/bots/Bot.h"
#include "game/bots/BotAreaDistance.h"
#include "game/bots/BotMove.h"
#include "game/bots/LogicBot.h"
#include "game/bots/RegisterBotComponents.h"
#include "game/bots/UnitBot.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "engine/core/Templates.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::LogicBot;

// Tests walkers, roamers, the spawner, areas and the group switch in small scenes assembled from
// JSON text. Helpers such as Area, Point and Roamer return nodes as strings, which a test joins
// with commas and hands to LoadWorld or LoadWithPlayer before it steps time and reads component
// fields. The name pool is static state of LogicBot that all scenes share, so SetUp refills it and
// many checks count the names in it. The last tests feed bad values to the loader and load the
// shipped templates.
class BotTest : public testing_support::EnemyFixture {
 protected:
  // The bot components are registered before a test loads its scene, because the scene text refers
  // to them by type name.
  void SetUp() override {
    EnemyFixture::SetUp();
    Lumo::RegisterBotComponents();
    // The pool outlives scenes; each test starts from a full one.
    LogicBot::listNameUsed.clear();
    // From here each name is in the free list and none in the used one; GetName and ReturnName
    // move names between the two.
    LogicBot::listNameAvai = LogicBot::listNameBot();
  }

  /// Mesh heights within 0.05 of the floors, so walkers arrive.
  static std::string Settings() { return R"({"name": "NavSettings", "components": [{"type": "NavMeshSettings", "cellHeight": 0.02}]})"; }
  // `fields` is raw JSON placed after a comma behind the type, so it must not be empty. `type`
  // lets the same helper make an AreaJump.
  static std::string Area(const std::string& name, engine::Vec3 at, const std::string& fields = R"("Radius": 1)",
                          const char* type = "Area") {
    return fmt::format(R"({{"name": "{}", "position": {}, "components": [{{"type": "{}", {}}}]}})", name, Vec(at), type, fields);
  }
  static std::string Point(const std::string& name, engine::Vec3 at) {
    return fmt::format(R"({{"name": "{}", "position": {}}})", name, Vec(at));
  }
  /// A roamer copy roaming `points` (node names), switched on.
  /// A roamer copy (off, as the template keeps it) roaming `points` (node names).
  static std::string Roamer(const std::string& name, engine::Vec3 at, const std::string& points) {
    // `points` goes inside the brackets as it is, so each name needs its own quotes and commas
    // between them, as in "P0", "P1".
    return Copy("BotRoamer", name, at, R"({"type": "UnitBot", "listPos": [)" + points + "]}");
  }
  void TurnOn(const std::string& name) { NodeNamed(name)->SetActive(true); }

  // Returns a copy, so a test can keep it as a snapshot and compare it with the pool after later
  // calls.
  std::vector<std::string> Used() const { return LogicBot::listNameUsed; }
  std::vector<std::string> Free() const { return LogicBot::listNameAvai; }
  // A count and not a yes or no, so a name returned twice shows up as 2.
  static long FreeCount(const std::string& name) {
    return std::count(LogicBot::listNameAvai.begin(), LogicBot::listNameAvai.end(), name);
  }
  // A scene without the popup node counts as not shown.
  bool PopupShown() {
    engine::Node* p = world->FindNode("PopupShield");
    return p != nullptr && p->ActiveInHierarchy();
  }
};

// ---- LogicBot: the name pool ----

TEST_F(BotTest, LogicBotGivesThirtyDifferentNamesThenEmptyOnesAndTakesOnlyUsedNamesBack) {
  // Repeated names would fall together in the set, so 30 draws giving 30 entries proves them all
  // different.
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) seen.insert(LogicBot::GetName());
  EXPECT_EQ(seen.size(), 30u);
  EXPECT_EQ(seen.count(""), 0u);
  EXPECT_EQ(LogicBot::GetName(), "") << "the 31st bot gets an empty tag";
  EXPECT_TRUE(Free().empty());

  LogicBot::ReturnName("Ivy");
  // Both lists are kept as they stand after one valid return; each bad name below has to leave
  // them exactly so.
  const auto used = Used();
  const auto free = Free();
  ASSERT_EQ(free, std::vector<std::string>{"Ivy"});
  for (const char* bad : {"", "Ivy", "Nobody"}) {
    SCOPED_TRACE(bad);
    LogicBot::ReturnName(bad);  // empty, already returned, unknown
    EXPECT_EQ(Used(), used);
    EXPECT_EQ(Free(), free);
  }
  EXPECT_EQ(LogicBot::GetName(), "Ivy");
}

TEST_F(BotTest, LogicBotStartFreesNamesLeftByAnEarlierSceneButARoamerNamedFirstKeepsItsName) {
  // These five names are drawn and never returned, so they are still marked as used when the scene
  // loads.
  for (int i = 0; i < 5; ++i) LogicBot::GetName();  // left in use by bots of an earlier scene
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + Point("P0", {3, 0, 3}) + ", " +
            Point("P1", {-3, 0, -3}) + ", " + Roamer("R", {0, 0, 0}, R"("P0", "P1")"));
  // The roamer is switched on before the spawner exists, so it holds its name by the time LogicBot
  // starts and rebuilds the pool.
  TurnOn("R");
  WaitForUnits();
  const std::string held = Get<Lumo::UnitBot>("R")->name.held;
  ASSERT_FALSE(held.empty());
  // The spawner comes after the roamer took its name.
  engine::Node* n = world->CreateNode("Spawner");
  n->AddComponent<LogicBot>();
  Step();
  // The five leftovers are gone from the used list, and only the name held by a living roamer
  // remains.
  EXPECT_EQ(Used(), std::vector<std::string>{held});
  auto expected = LogicBot::listNameBot();
  expected.erase(std::find(expected.begin(), expected.end(), held));
  EXPECT_EQ(Free(), expected) << "every other name is free, in list order";
  // Thirty names less the held one leave 29, so these draws empty the free list and would turn up
  // a second copy of the held name.
  for (int i = 0; i < 29; ++i) EXPECT_NE(LogicBot::GetName(), held);
  EXPECT_EQ(Get<Lumo::UnitBot>("R")->txtName->text, held);
}

// ---- Area ----

TEST_F(BotTest, AreaPointsLieOnTheGroundInsideTheShapeOrUnderTheAreaWhereTheMeshIsMissing) {
  // The Edge area reaches from x 3.5 to 15.5 and so runs past the meshed floor onto the bare
  // ground, where the fallback has to step in.
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + BareGround("Bare", {15, -0.5f, 0}, {10, 1, 20}) +
            ", " + Area("Disc", {0, 1.5f, 0}, R"("Radius": 3)") + ", " +
            Area("Rect", {-4, 1, 4}, R"("Type": 1, "Width": 4, "Height": 2)") + ", " +
            Area("Edge", {9.5f, 1, 0}, R"("Radius": 6)"));
  // The points are random, so a single draw would prove little; 40 draws test each shape across
  // its surface.
  for (int i = 0; i < 40; ++i) {
    const engine::Vec3 d = Get<Lumo::Area>("Disc")->GetPosition();
    EXPECT_NEAR(d.y, 0, 1e-3f);
    EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 3.0f);
    const engine::Vec3 r = Get<Lumo::Area>("Rect")->GetPosition();
    EXPECT_NEAR(r.y, 0, 1e-3f);
    // Width and height are full sizes around the centre (-4, 4): a width of 4 allows 2 to each
    // side in x, and a height of 2 allows 1 to each side in z, not in y.
    EXPECT_LE(std::abs(r.x + 4), 2.0f + 1e-4f);
    EXPECT_LE(std::abs(r.z - 4), 1.0f + 1e-4f);
    // Points on the bare ground (no mesh) fall back to the ground under the area itself.
    const engine::Vec3 e = Get<Lumo::Area>("Edge")->GetPosition();
    // A point drawn at x 14 has no mesh near it and becomes the ground under the area, x 9.5. The
    // limit of 10.5 leaves some room around the mesh's edge.
    EXPECT_TRUE(e.x < 10.5f) << e.x;
  }
}

// ---- Bot: walkers ----

TEST_F(BotTest, BotWalksToAJumpAreaJumpsToItsTargetWalksOnAndVanishesASecondAfterTheRoute) {
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {12, 0, 12}) + ", " + Floor("Far", {0, 0, 20}, {12, 0, 12}) + ", " +
            Area("B", {0, 0.5f, 20}, R"("Radius": 0.5)") + ", " +
            Area("A", {0, 0.5f, 4}, R"("Radius": 0.5, "JumpTarget": "B", "JumpHeight": 2, "JumpTime": 1)", "AreaJump") + ", " +
            Area("C", {4, 0.5f, 22}, R"("Radius": 0.5)") + ", " + Copy("BotWalker", "W", {0, 0, 0}));
  auto* w = Get<Lumo::Bot>("W");
  // No spawner is in this scene, so the walker takes its name by hand; the pool check at the end
  // needs one.
  w->name.Take(w->GetNode());
  // B is both the jump target of A and the next stop of the route, so the walker should land in it
  // and go on to C.
  w->SetListTarget({Get<Lumo::Area>("A"), Get<Lumo::Area>("B"), Get<Lumo::Area>("C")});
  ASSERT_TRUE(RunUntil(6, [&] { return w->isJumping; })) << "reached A";
  // The areas hang 0.5 above the floor while the walker stands on it, so that height is taken off
  // before measuring.
  EXPECT_LT(glm::distance(w->Position(), NodeNamed("A")->Position() - engine::Vec3(0, 0.5f, 0)), 0.6f);
  float peak = 0;
  // The jump lasts 1 s and gets 1.2 s to finish. The condition runs as the time advances, so it
  // also records the highest point on the way.
  ASSERT_TRUE(RunUntil(1.2, [&] {
    peak = std::max(peak, w->Position().y);
    return !w->isJumping;
  }));
  EXPECT_GT(peak, 1.5f) << "a hop, not a slide";
  // Only x and z are compared, so the landing check does not depend on the walker's height.
  EXPECT_LT(glm::distance(glm::vec2(w->Position().x, w->Position().z), glm::vec2(0, 20)), 0.6f) << "landed in B";
  // Both conditions are needed: an empty list alone does not say that the walk to the last area is
  // over.
  ASSERT_TRUE(RunUntil(8, [&] { return w->listArea.empty() && !w->isMove; })) << "walked to C";
  EXPECT_LT(glm::distance(w->Position(), NodeNamed("C")->Position() - engine::Vec3(0, 0.5f, 0)), 0.6f);
  // Copied while the walker is still out, because the name goes back to the pool when it vanishes.
  const std::string held = w->name.held;
  // The two runs bracket the delay of one second: still out after 0.9 s, gone after 1.1 s.
  Run(0.9);
  EXPECT_TRUE(w->GetNode().ActiveSelf());
  Run(0.2);
  EXPECT_FALSE(w->GetNode().ActiveSelf()) << "gone a second after the route ended";
  EXPECT_EQ(FreeCount(held), 1);
}

TEST_F(BotTest, BotWithAnEmptyRouteOrAJumpAreaWithNoTargetOrAStuckWalkerVanishesInTime) {
  // The wall spans the floor's full width at z 3, so no path leads from the walkers at z -4 to the
  // area at z 5. Area J is an AreaJump without a JumpTarget.
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {12, 0, 12}) + ", " + Block("Wall", {0, 1, 3}, {12, 2, 0.5f}) + ", " +
            Area("J", {3, 0.5f, -2}, R"("Radius": 0.3)", "AreaJump") + ", " + Area("K", {-3, 0.5f, -2}, R"("Radius": 0.3)") + ", " +
            Area("Behind", {0, 0.5f, 5}, R"("Radius": 0.3)") + ", " + Copy("BotWalker", "E", {0, 0, -4}) + ", " +
            Copy("BotWalker", "J0", {0, 0, -4}) + ", " + Copy("BotWalker", "S", {0, 0, -4}));
  auto* e = Get<Lumo::Bot>("E");
  auto* j = Get<Lumo::Bot>("J0");
  auto* s = Get<Lumo::Bot>("S");
  e->SetListTarget({});
  j->SetListTarget({Get<Lumo::Area>("J"), Get<Lumo::Area>("K")});
  s->SetListTarget({Get<Lumo::Area>("Behind")});  // behind a wall that cuts the mesh in two
  Run(1.1);
  EXPECT_FALSE(e->GetNode().ActiveSelf()) << "an empty route ends a second later";
  // J0 has to end at K, the second area, which shows that the missing target did not hold it up at
  // J.
  ASSERT_TRUE(RunUntil(8, [&] { return j->listArea.empty() && !j->isMove; }));
  EXPECT_FALSE(j->isJumping) << "a jump area with no target is walked on from";
  EXPECT_LT(glm::distance(j->Position(), engine::Vec3(-3, 0, -2)), 0.5f);
  EXPECT_TRUE(s->GetNode().ActiveSelf());
  // Runs only what is left up to 10.52 s, however long the wait above took: at 6 s that is another
  // 4.52 s.
  Run(10.5 - Now() + 0.02);
  EXPECT_FALSE(s->GetNode().ActiveSelf()) << "ten seconds without arriving";
}

TEST_F(BotTest, LogicBotSpawnsNamedWalkersNearThePlayerEightToTenSecondsApartAndSkipsFarAttempts) {
  // The player stands 6 away from the spawn area, well within the 15 that a spawn allows.
  LoadWithPlayer(Settings() + ", " + Floor("Floor", {0, 0, 10}, {16, 0, 60}) + ", " + Area("Spawn", {0, 0.5f, 6}) + ", " +
                     Area("Goal", {0, 0.5f, 30}) + ", " + Copy("BotWalker", "W0", {0, 0, 6}) +
                     R"(, {"name": "Spawner", "components": [{"type": "LogicBot", "unit": "Player", "listBot": ["W0"],
                       "listAreaSpawn": ["Spawn"], "listAreaTarget": ["Goal"], "timeSpawn": 10}]})",
                 {0, 1, 0});
  // W0 is switched off before the first step, so no walker is out at the start and the first rise
  // in the count is a real spawn.
  NodeNamed("W0")->SetActive(false);
  auto* logic = Get<LogicBot>("Spawner");
  std::vector<double> spawns;
  size_t active = 0;
  auto count = [&] {
    // Counts the walkers that are switched on; an entry whose handle is empty is passed over.
    size_t n = 0;
    for (const auto& b : logic->listBot) n += b.Get() != nullptr && b->GetNode().ActiveSelf() ? 1 : 0;
    return n;
  };
  for (int i = 0; i < static_cast<int>(30 / kDt); ++i) {
    Step();
    const size_t n = count();
    // A rise in the number of walkers out marks a spawn. When one vanishes the count only falls,
    // and the next rise is measured from there.
    if (n > active) spawns.push_back(Now());
    active = n;
  }
  // Even at the longest gap the spawns come at about 1, 11 and 21 s, so 30 s has room for three.
  ASSERT_GE(spawns.size(), 3u);
  EXPECT_NEAR(spawns[0], 1.0, 0.1) << "the first attempt comes after a second";
  for (size_t i = 1; i < spawns.size(); ++i) {
    // The 0.05 on both limits allows for times that are read only once per step.
    EXPECT_GE(spawns[i] - spawns[i - 1], 8.0 - 0.05);
    EXPECT_LE(spawns[i] - spawns[i - 1], 10.0 + 0.05);
  }
  std::set<std::string> names;
  for (const auto& b : logic->listBot) {
    if (b->GetNode().ActiveSelf()) names.insert(b->name.held);
  }
  // Equal names would shrink the set below the number of walkers out.
  EXPECT_EQ(names.size(), count()) << "no two walkers out at once share a name";
  EXPECT_EQ(names.count(""), 0u);

  // With the player more than 15 away, no walker comes.
  const size_t before = logic->listBot.size();
  // The spawner measures from its `unit`, so pointing that at a distant node stands in for moving
  // the player away.
  engine::Node* far = world->CreateNode("FarAway");
  far->SetPosition({0, 0, 200});
  logic->unit = far;
  // Hides the walkers still out, so any walker counted after the run must have come during it.
  for (auto& b : logic->listBot) b->Hide();
  // With attempts at most 10 s apart, 25 s covers at least two of them.
  Run(25);
  EXPECT_EQ(count(), 0u);
  // The list must not grow either, so a skipped attempt leaves no extra walker behind, not even a
  // hidden one.
  EXPECT_EQ(logic->listBot.size(), before);
}

// ---- UnitBot: roamers ----

TEST_F(BotTest, UnitBotPicksNearUnvisitedPointsFirstAndForgetsTheCycleWhenOneIsLeft) {
  // N0, N1 and N2 are 2 to 3 away from the roamer and F0 about 21. F1 is in the scene but joins
  // the roamer's list only later.
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Point("N0", {2, 0, 0}) + ", " +
            Point("N1", {-2, 0, 0}) + ", " + Point("N2", {0, 0, 3}) + ", " + Point("F0", {15, 0, 15}) + ", " +
            Point("F1", {-15, 0, 15}) + ", " + Roamer("R", {0, 0, 0}, R"("N0", "N1", "N2", "F0")"));
  auto* r = Get<Lumo::UnitBot>("R");
  std::vector<std::string> picks;
  for (int i = 0; i < 3; ++i) picks.push_back(r->GetPosNextMove()->Name());
  // The order among near points is not fixed, so the picks are sorted and compared as a group.
  std::sort(picks.begin(), picks.end());
  EXPECT_EQ(picks, (std::vector<std::string>{"N0", "N1", "N2"})) << "the three near points before the far one";
  // Three of four visited and one left: the next pick starts a new cycle.
  r->listPosArrived = {NodeNamed("N0"), NodeNamed("N1"), NodeNamed("N2")};
  ASSERT_NE(r->GetPosNextMove(), nullptr);
  // The three old entries are dropped. A near pick is then marked at once and leaves one entry,
  // while the far F0 is not marked and leaves none.
  EXPECT_LE(r->listPosArrived.size(), 1u);
  // Only far points unvisited: one of them, not marked visited.
  r->listPosArrived = {NodeNamed("N0"), NodeNamed("N1"), NodeNamed("N2")};
  // With F1 added two points are unvisited, so the rule for a single one left does not clear the
  // list.
  r->listPos.push_back(NodeNamed("F1"));
  r->Target = NodeNamed("N0");
  for (int i = 0; i < 10; ++i) {
    const std::string far = r->GetPosNextMove()->Name();
    EXPECT_TRUE(far == "F0" || far == "F1") << far;
    // Far picks leave the visited list as it was, so ten picks in a row all start from the same
    // state.
    EXPECT_EQ(r->listPosArrived.size(), 3u);
  }
  // Every point visited: no target.
  r->listPosArrived = {NodeNamed("N0"), NodeNamed("N1"), NodeNamed("N2"), NodeNamed("F0"), NodeNamed("F1")};
  EXPECT_EQ(r->GetPosNextMove(), nullptr);
  // The target set earlier has to be cleared too, not just a null returned.
  EXPECT_EQ(r->Target.Get(), nullptr);
}

TEST_F(BotTest, UnitBotHasReachedDestinationIgnoresHeight) {
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + Point("P0", {5, 0, 0}) + ", " +
            Roamer("R", {0, 0, 0}, R"("P0")"));
  auto* r = Get<Lumo::UnitBot>("R");
  EXPECT_TRUE(r->HasReachedDestination()) << "no target";
  // With a target set, the answer depends on targetPos and no longer on the early "no target"
  // case.
  r->Target = NodeNamed("P0");
  struct Case {
    engine::Vec3 dest;
    bool arrived;
  };
  const engine::Vec3 at = r->Position();
  // The second case is 0.4 away on the ground and 0.3 lower, which would be 0.5 if height counted.
  // The third is 0.6 away on the ground and has not arrived.
  for (const Case& c : {Case{at + engine::Vec3(0, 0.1f, 0), true}, Case{at + engine::Vec3(0.4f, -0.3f, 0), true},
                        Case{at + engine::Vec3(0.6f, 0, 0), false}}) {
    r->targetPos = c.dest;
    EXPECT_EQ(r->HasReachedDestination(), c.arrived) << c.dest.x << " " << c.dest.y;
  }
}

TEST_F(BotTest, UnitBotRoamsBetweenItsPointsWithItsTreeAndNameTag) {
  LoadWorld(Settings() + ", " + Floor("Floor", {0, 0, 0}, {30, 0, 30}) + ", " + Point("P0", {5, 0, 5}) + ", " +
            Point("P1", {-5, 0, 5}) + ", " + Point("P2", {-5, 0, -5}) + ", " + Point("P3", {5, 0, -5}) + ", " +
            Roamer("R", {0, 0, 0}, R"("P0", "P1", "P2", "P3")"));
  TurnOn("R");
  WaitForUnits();
  auto* r = Get<Lumo::UnitBot>("R");
  EXPECT_FALSE(r->txtName->text.empty());
  std::set<std::string> near;
  // Nearness is noted at each step, since the roamer may leave a point again long before the 30 s
  // are over.
  for (int i = 0; i < static_cast<int>(30 / kDt); ++i) {
    Step();
    for (const char* p : {"P0", "P1", "P2", "P3"}) {
      const engine::Vec3 d = NodeNamed(p)->Position() - r->Position();
      // The points are at least 10 apart, so one position can never count for two of them.
      if (glm::length(glm::vec2(d.x, d.z)) < 1.6f) near.insert(p);
    }
  }
  EXPECT_GE(near.size(), 3u) << "it went from point to point";
}

TEST_F(BotTest, UnitBotCaughtByAnEnemyDiesAtOnceWithNoPopupNoFreezeAndNoEndOfGame) {
  // The enemy starts about 2 from the roamer and more than 35 from the player, so the roamer is
  // the one it catches.
  LoadWithPlayer(Settings() + ", " + Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Point("P0", {10, 0, 10}) + ", " +
                     Point("P1", {10, 0, 12}) + ", " + Roamer("R", {10, 0, 11}, R"("P0", "P1")") + ", " +
                     Copy("Enemy", "E", {12, 0, 11}),
                 {-15, 1, -15});
  TurnOn("R");
  WaitForUnits();
  auto* r = Get<Lumo::UnitBot>("R");
  // Kept from before the catch, because the name has to be back in the pool at the moment of
  // death.
  const std::string held = r->name.held;
  ASSERT_FALSE(held.empty());
  ASSERT_TRUE(RunUntil(10, [&] { return r->Stats->HP() <= 0; })) << "the enemy caught the roamer";
  const double died = Now();
  EXPECT_EQ(FreeCount(held), 1) << "its name is free at once";
  EXPECT_EQ(world->TimeScale(), 1.0);
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(r->GetNode().ActiveSelf());
  // The result is not checked here: if the roamer never vanishes, the wait ends at about 1.2 s and
  // the time check below fails.
  RunUntil(1.2, [&] { return !r->GetNode().ActiveSelf(); });
  EXPECT_NEAR(Now() - died, 1.0, 0.06) << "gone a second later";
  Run(1);
  EXPECT_EQ(record.Count("EVENT_END_GAME"), 0u);
  // The live time scale above shows only that moment; the record also covers the seconds after the
  // death.
  EXPECT_EQ(record.Count("timescale 0"), 0u);
  EXPECT_GT(player->Stats->HP(), 0);
}

// ---- BotAreaDistance ----

TEST_F(BotTest, BotAreaDistanceSwitchesItsGroupOnOnceFromItsCheckpointOrWhenThePlayerEnters) {
  // The trigger box is 2 deep around z 10, so the player walking from z 0 enters it at about z 9.
  // The same level text serves both loads.
  const std::string level = Settings() + ", " + Floor("Floor", {0, 0, 10}, {20, 0, 40}) + ", " + Point("P0", {3, 0, 20}) + ", " +
                            Point("P1", {-3, 0, 20}) + ", " + Roamer("R", {0, 0, 20}, R"("P0", "P1")") +
                            R"(, {"name": "Group", "layer": 12, "position": [0, 1, 10], "components": [
                              {"type": "BoxCollider", "size": [20, 3, 2], "isTrigger": true},
                              {"type": "BotAreaDistance", "listBot": ["R"], "ID": 7}]})";
  Lumo::CheckPointData cp = Lumo::GlobalData::CheckPoint();
  // The first load raises 5 to 6, below the group's ID of 7, so the roamer must stay off until the
  // player walks in.
  cp.ID = 5;
  Lumo::GlobalData::SetCheckPoint(cp);
  LoadWithPlayer(level, {0, 1, 0});  // stored checkpoint 6
  Step();
  EXPECT_FALSE(NodeNamed("R")->ActiveSelf());
  KeyDown(engine::Key::W);
  ASSERT_TRUE(RunUntil(8, [&] { return NodeNamed("R")->ActiveSelf(); })) << "the player walked in";
  KeyUp(engine::Key::W);
  EXPECT_TRUE(Get<Lumo::BotAreaDistance>("Group")->isSpawn);

  // No checkpoint is written in between: this load raises the stored 6 to 7, which is the group's
  // own ID, so the roamer is out without anyone entering the box.
  LoadWithPlayer(level, {0, 1, 0});  // stored checkpoint 7
  Step();
  EXPECT_TRUE(NodeNamed("R")->ActiveSelf()) << "already out from its checkpoint";
}

// ---- Bad input ----

TEST_F(BotTest, BadBotValuesAreRefusedAtLoadNamingTheFileTheNodeAndTheField) {
  struct Case {
    const char* name;
    std::string node;
    // The part of the message after the file name: node, component, field and reason.
    const char* says;
  };
  const std::string u = R"({"name": "U"}, )";
  // Left open on purpose: the component, its list and the node are closed by the text a case
  // appends, here together with a timeSpawn of 0.
  const std::string spawner = R"({"name": "L", "components": [{"type": "LogicBot", "unit": "U", "listAreaSpawn": ["A"], "listAreaTarget": ["A"])";
  // The three LogicBot cases with a missing field each leave out exactly one of unit,
  // listAreaSpawn and listAreaTarget, so the message has to name that one.
  const Case cases[] = {
      {"negative radius", Area("A", {0, 0, 0}, R"("Radius": -1)"), "node 'A', component 'Area', field 'Radius': must not be negative"},
      {"negative width", Area("A", {0, 0, 0}, R"("Type": 1, "Width": -1)"), "node 'A', component 'Area', field 'Width': must not be negative"},
      {"negative height", Area("A", {0, 0, 0}, R"("Height": -0.5)", "AreaJump"),
       "node 'A', component 'AreaJump', field 'Height': must not be negative"},
      {"a jump of no time", Area("A", {0, 0, 0}, R"("JumpTime": 0)", "AreaJump"),
       "node 'A', component 'AreaJump', field 'JumpTime': must be above 0"},
      {"no spawn time", u + Area("A", {0, 0, 0}) + ", " + spawner + R"(, "timeSpawn": 0}]})",
       "node 'L', component 'LogicBot', field 'timeSpawn': must be above 0"},
      {"no spawn areas", u + Area("A", {0, 0, 0}) + R"(, {"name": "L", "components": [{"type": "LogicBot", "unit": "U", "listAreaTarget": ["A"]}]})",
       "node 'L', component 'LogicBot', field 'listAreaSpawn': must not be empty"},
      {"no route", u + Area("A", {0, 0, 0}) + R"(, {"name": "L", "components": [{"type": "LogicBot", "unit": "U", "listAreaSpawn": ["A"]}]})",
       "node 'L', component 'LogicBot', field 'listAreaTarget': must not be empty"},
      {"no player", Area("A", {0, 0, 0}) + R"(, {"name": "L", "components": [{"type": "LogicBot", "listAreaSpawn": ["A"], "listAreaTarget": ["A"]}]})",
       "node 'L', component 'LogicBot', field 'unit': is required"},
      {"a roamer with no points", Copy("BotRoamer", "R", {0, 0, 0}), "node 'R', component 'UnitBot', field 'listPos': must not be empty"},
      {"a negative arrival distance", Point("P", {0, 0, 0}) + ", " + Copy("BotRoamer", "R", {0, 0, 0}, R"({"type": "UnitBot", "listPos": ["P"], "distanceStop": -1})"),
       "node 'R', component 'UnitBot', field 'distanceStop': must not be negative"},
      {"a negative scatter", Point("P", {0, 0, 0}) + ", " + Copy("BotRoamer", "R", {0, 0, 0}, R"({"type": "UnitBot", "listPos": ["P"]}, {"type": "BotMove", "radius": -1})"),
       "node 'R', component 'BotMove', field 'radius': must not be negative"},
      {"a walker with no agent", R"({"name": "W", "components": [{"type": "Bot"}]})", "node 'W', component 'Bot', field 'navMeshAgent': needs a NavAgent"},
      {"a roamer's walk with no agent", R"({"name": "M", "components": [{"type": "BotMove"}]})",
       "node 'M', component 'BotMove', field 'navMeshAgent': needs a NavAgent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The load returns its error as text, and "bad.json" is the file name that text should begin
    // its complaint with.
    const std::string error = world.LoadSceneText(R"({"name": "bad", "nodes": [)" + c.node + "]}", "bad.json");
    // Searches for the expected part instead of comparing the whole, so other text around it does
    // not matter.
    EXPECT_NE(error.find(std::string("bad.json: ") + c.says), std::string::npos) << error;
  }
}

TEST_F(BotTest, TheShippedBotTemplatesLoadWithoutAComplaint) {
  for (const char* key : {"BotWalker", "BotRoamer"}) {
    SCOPED_TRACE(key);
    // A new capture for each key, made before the template is fetched, ties a warning to the
    // template that caused it.
    testing_support::LogCapture log;
    EXPECT_NE(world->GetTemplates().Get(key), nullptr);
    EXPECT_EQ(log.Count("", engine::log::Level::Warn), 0u);
  }
}

}  // namespace

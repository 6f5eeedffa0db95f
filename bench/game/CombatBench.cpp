// Frame costs of units and combat, each against an empty frame of the same world (the same
// scene with the measured things switched off): 100 demo units running their trees, 500 shots
// in flight, 500 pooled bullets in flight. Prints the ratio and the cost per item.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <string>

#include "bench/support/GameWorld.h"
#include "bench/support/Ratios.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "game/combat/AttackShot.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/unit/Unit.h"

namespace {

// Times world ticks for three scenes, each in a variant with the measured nodes active and one
// with them switched off, and charges the difference to the items. Each benchmark clears the
// global managers, builds a world from scene text put together here, steps it until the action is
// under way and passes it to RunFrames. Afterwards main finds the recorded times by benchmark name
// and prints one line per pair.
constexpr double kDt = 1.0 / 60.0;

// Runs in main and again at the top of each benchmark function, which Google Benchmark may call
// several times while it settles the iteration count. The registrations therefore have to bear
// being repeated.
void Prepare() {
  Lumo::RegisterCombatComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
}

/// 100 units of the demo's kinds in two lines of 50, fighting on for ever (god mode).
std::string DemoUnits() {
  std::string nodes = R"({"name": "Game", "components": [{"type": "LogicGame", "nAttack": "Attacks"}]},
    {"name": "Attacks", "children": [{"name": "A0", "components": [{"type": "AttackInstant", "ID": 0}]}]},
    {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 60]}]})";
  nodes += R"(, {"name": "Units", "children": [)";
  const int red[] = {1001, 1003, 1004, 1006};
  const int blue[] = {101, 102, 103};
  // Even i is red and odd i is blue, and each such pair shares an x: units 0 and 1 stand at -75,
  // units 98 and 99 at 72, with z 5 against -5. Weapons cycle by pair number, so unit 6 gets
  // red[3] = 1006 and unit 7 gets blue[0] = 101.
  for (int i = 0; i < 100; ++i) {
    const bool isRed = i % 2 == 0;
    const int weapon = isRed ? red[(i / 2) % 4] : blue[(i / 2) % 3];
    // A red unit's ID equals its weapon's ID, while blue units are all 101 whatever they carry.
    const int unitId = isRed ? (weapon == 1001 ? 1001 : weapon) : 101;
    const std::string name = fmt::format("U{}", i);
    // Doubled braces are fmt's escape for the literal braces of the JSON; the single pairs are
    // filled in argument order, so a new placeholder needs its argument at the same position.
    nodes += fmt::format(
        R"({}{{"name": "{}", "layer": {}, "position": [{}, 0, {}], "components": [
          {{"type": "Unit", "ID": {}}}, {{"type": "UnitAI", "tree": "bt/CombatDemo"}}, {{"type": "UnitIdle"}},
          {{"type": "CombatDemoChase"}}, {{"type": "CombatDemoAttack", "LayerAttack": [{}], "VisionRange": 30}},
          {{"type": "UnitMove", "moveSolution": 1}}, {{"type": "UnitGetHit"}}],
         "children": [{{"name": "nVisual", "children": [{{"name": "nAnim", "components": [{{"type": "Animator", "graph": "anim/Unit"}},
                        {{"type": "UnitListener"}}], "children": [{{"name": "Model"}}]}},
                        {{"name": "nHand", "position": [0, 1, 0.5], "components": [{{"type": "Weapon", "ID": {}}}]}}]}},
                      {{"name": "nBody", "layer": {}, "components": [{{"type": "CapsuleCollider", "center": [0, 0.8, 0],
                        "radius": 0.4, "height": 1.6, "isTrigger": true}}]}}]}})",
        i ? ", " : "", name, isRed ? 10 : 11, (i / 2) * 3 - 75, isRed ? 5 : -5, unitId, isRed ? "\"Bot\"" : "\"Enemy\"", weapon,
        isRed ? 10 : 11);
  }
  // Closes, in order, the children of Units, Units itself, the node list and the scene.
  return R"({"name": "bench", "nodes": [)" + nodes + "]}]}";
}

/// 500 shots flying along x in lanes, with nothing to hit and a life longer than the run.
std::string Shots() {
  std::string nodes = R"({"name": "Shots", "children": [)";
  for (int i = 0; i < 500; ++i) {
    // The comma goes before each entry except the first, because JSON allows none after the last.
    nodes += fmt::format(R"({}{{"name": "S{}", "components": [{{"type": "AttackShot", "ID": 102, "timeLife": 1000000}}],
                             "children": [{{"name": "nVisual"}}]}})",
                         i ? ", " : "", i);
  }
  return R"({"name": "bench", "nodes": [)" + nodes + "]}]}";
}

/// A pool of 500 bullets with bodies, all handed out and flying apart with no gravity.
std::string Bullets() {
  // The pool size matches the 500 GetProjectile calls in BM_PoolBullets and the item count there;
  // change them together.
  return R"({"name": "bench", "nodes": [
    {"name": "Bullet", "active": false, "components": [{"type": "Rigidbody", "useGravity": false},
      {"type": "SphereCollider", "radius": 0.1}, {"type": "Projectile", "lifetime": 1000000}]},
    {"name": "Pool", "components": [{"type": "ProjectilePool", "listProjectile": ["Bullet"], "poolSize": 500}]}]})";
}

/// Steps until every unit of the world has started; then none of them dies.
void WaitForUnits(engine::World& world) {
  bench_support::WaitForUnits(world, kDt);
  for (Lumo::Unit* u : world.FindComponents<Lumo::Unit>()) {
    if (u->Stats != nullptr) u->Stats->GOD_MODE = true;
  }
}

// The item count is the same for both variants, so the item rate of a switched-off run counts
// things that are not running. The table in main works from the frame times instead.
void RunFrames(benchmark::State& state, engine::World& world, int items) {
  for (auto _ : state) world.Tick(kDt);
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_DemoUnits(benchmark::State& state) {
  Prepare();
  auto world = bench_support::GameWorldOf(DemoUnits());
  WaitForUnits(*world);
  world->Tick(kDt);
  // Switched off only after the units have started, so both variants go through the same start-up.
  if (state.range(0) == 0) world->FindNode("Units")->SetActive(false);
  // 120 steps of 1/60 s make two simulated seconds.
  for (int i = 0; i < 120; ++i) world->Tick(kDt);  // into the fight
  RunFrames(state, *world, 100);
}
BENCHMARK(BM_DemoUnits)->Arg(1)->Arg(0)->ArgName("units_on");

void BM_LiveShots(benchmark::State& state) {
  Prepare();
  auto world = bench_support::GameWorldOf(Shots());
  world->Tick(kDt);
  int lane = 0;
  for (Lumo::AttackShot* shot : world->FindComponents<Lumo::AttackShot>(true)) {
    Lumo::DataEventAttack e;
    e.ID = 102;
    e.LayerTarget = engine::LayerMask::Of(10);
    // Shot k starts at (0, 1, k) and aims one unit along x, which puts neighbouring lanes one unit
    // apart.
    e.From = {0, 1, static_cast<float>(lane++)};
    e.To = e.From + engine::Vec3(1, 0, 0);
    // The coroutine takes its data as parameters, which are kept in its frame. Captures would live
    // in the temporary lambda, which is gone after this statement while the routine may still be
    // suspended. The task is held in a local so it stays alive across the co_await.
    engine::Routine start = [](Lumo::AttackShot* s, Lumo::DataEventAttack request) -> engine::Routine {
      engine::Task<void> init = s->Init(std::move(request));
      co_await init;
    }(shot, std::move(e));
    world->FindNode("core")->GetComponent<Lumo::CoreGame>()->StartRoutine(std::move(start));
  }
  // Gives the routines started above some frames to run before the shots are switched off or
  // timed.
  for (int i = 0; i < 10; ++i) world->Tick(kDt);
  if (state.range(0) == 0) world->FindNode("Shots")->SetActive(false);
  RunFrames(state, *world, 500);
}
BENCHMARK(BM_LiveShots)->Arg(1)->Arg(0)->ArgName("shots_on");

void BM_PoolBullets(benchmark::State& state) {
  Prepare();
  auto world = bench_support::GameWorldOf(Bullets());
  world->Tick(kDt);
  Lumo::ProjectilePool* pool = Lumo::ProjectilePool::Instance.Get();
  for (int i = 0; i < 500; ++i) {
    engine::Node* b = pool->GetProjectile();
    // A grid of 25 columns and 20 rows, 2 units apart: bullet 499 lands at x 48, z 38. With a
    // radius of 0.1 no two of them touch at the start.
    b->SetPosition({static_cast<float>(i % 25) * 2.0f, 1, static_cast<float>(i / 25) * 2.0f});
    b->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0.5f, 0});
  }
  for (int i = 0; i < 10; ++i) world->Tick(kDt);
  if (state.range(0) == 0) world->FindNode("Pool")->SetActive(false);
  RunFrames(state, *world, 500);
}
BENCHMARK(BM_PoolBullets)->Arg(1)->Arg(0)->ArgName("bullets_on");

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  bench_support::LoadShippedTables();
  std::map<std::string, double> nanos = bench_support::RunRecorded(argc, argv);
  struct Pair {
    const char* name;
    const char* on;
    const char* off;
    int items;
  };
  // The names must equal what the registrations produce from Arg and ArgName, as "units_on" with 1
  // gives "/units_on:1". A name that doesn't match only loses its line in the table.
  const Pair pairs[] = {{"demo units with trees", "BM_DemoUnits/units_on:1", "BM_DemoUnits/units_on:0", 100},
                        {"live shots", "BM_LiveShots/shots_on:1", "BM_LiveShots/shots_on:0", 500},
                        {"pool bullets in flight", "BM_PoolBullets/bullets_on:1", "BM_PoolBullets/bullets_on:0", 500}};
  std::printf("\nper frame, against an empty frame of the same world:\n");
  for (const Pair& p : pairs) {
    auto on = nanos.find(p.on);
    auto off = nanos.find(p.off);
    // A pair is skipped when a filter on the command line left out either half; the test for zero
    // also guards the ratio's division.
    if (on == nanos.end() || off == nanos.end() || off->second <= 0) continue;
    // With 600,000 ns on, 100,000 ns off and 100 items this prints a ratio of 6.0x and 5000.0 ns
    // per item.
    std::printf("  %-24s %7d items  %10.0f ns vs %8.0f ns empty  ratio %7.1fx  %8.1f ns per item\n", p.name, p.items,
                on->second, off->second, on->second / off->second, (on->second - off->second) / p.items);
  }
  benchmark::Shutdown();
  return 0;
}

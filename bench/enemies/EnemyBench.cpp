// Frame costs of awake enemies: the shipped enemy (its tree, its agent, its weapon) in a grid,
// each with a dummy in sight that never dies, so every enemy looks, chases and swings for ever;
// against the same world with the enemies switched off. 10, 25, 30, 50 and 100 enemies; prints
// the cost per enemy and the ratios 30 / empty and 100 / 10. Then 30 enemies with 30 roamers
// (their trees and agents, wandering between points) against the same world without either.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <string>

#include "bench/support/GameWorld.h"
#include "bench/support/Ratios.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "game/bots/RegisterBotComponents.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "game/unit/Unit.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
const int kCounts[] = {10, 25, 30, 50, 100};

void Prepare() {
  Lumo::RegisterEnemyComponents();
  Lumo::RegisterBotComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
}

/// `count` shipped enemies 7 m apart on one floor with its mesh, each with a dummy 3 m off; with
/// `roamers`, that many shipped roamers in the floor's far half, wandering between 6 points.
std::string Level(int count, int roamers = 0) {
  std::string nodes = R"({"name": "Game", "components": [{"type": "LogicGame", "nAttack": "Attacks"}]},
    {"name": "Attacks", "children": [{"name": "A0", "components": [{"type": "AttackInstant", "ID": 0}]},
      {"name": "A1001", "components": [{"type": "AttackInstant", "ID": 1001}]}]},
    {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]},
      {"type": "NavSurface", "size": [80, 1, 80]}]})";
  std::string enemies, dummies;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i % 10) * 7.0f - 31.5f;
    const float z = static_cast<float>(i / 10) * 7.0f - 31.5f;
    enemies += fmt::format(R"({}{{"template": "Enemy", "name": "E{}", "position": [{}, 0, {}]}})", i ? ", " : "", i, x, z);
    dummies += fmt::format(R"({}{{"name": "D{}", "layer": 11, "position": [{}, 0, {}], "components": [{{"type": "Unit", "ID": 101}},
        {{"type": "UnitIdle"}}, {{"type": "UnitGetHit"}}], "children": [{{"name": "nBody", "layer": 11, "components": [
        {{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8, "isTrigger": true}}]}}]}})",
                           i ? ", " : "", i, x + 3.0f, z);
  }
  std::string bots;
  if (roamers > 0) {
    std::string points, names;
    for (int i = 0; i < 6; ++i) {
      points += fmt::format(R"({}{{"name": "P{}", "position": [{}, 0, {}]}})", i ? ", " : "", i, (i % 3) * 12.0f - 12.0f, 14.0f + (i / 3) * 12.0f);
      names += fmt::format(R"({}"Points/P{}")", i ? ", " : "", i);
    }
    std::string list;
    for (int i = 0; i < roamers; ++i) {
      list += fmt::format(R"({}{{"template": "BotRoamer", "name": "R{}", "active": true, "position": [{}, 0, {}],
          "overrides": [{{"type": "UnitBot", "listPos": [{}]}}]}})",
                          i ? ", " : "", i, static_cast<float>(i % 10) * 6.0f - 27.0f, 10.0f + static_cast<float>(i / 10) * 8.0f, names);
    }
    bots = R"(, {"name": "Points", "children": [)" + points + R"(]}, {"name": "Roamers", "children": [)" + list + "]}";
  }
  return R"({"name": "bench", "nodes": [)" + nodes + R"(, {"name": "Dummies", "children": [)" + dummies +
         R"(]}, {"name": "Enemies", "children": [)" + enemies + "]}" + bots + "]}";
}

/// Steps until every unit has started; the dummies never die.
void WaitForUnits(engine::World& world) {
  bench_support::WaitForUnits(world, kDt);
  for (Lumo::Unit* u : world.FindComponents<Lumo::Unit>()) {
    if (u->Stats != nullptr && u->ID == 101) u->Stats->GOD_MODE = true;
  }
}

void BM_Enemies(benchmark::State& state) {
  Prepare();
  const int count = static_cast<int>(state.range(0));
  auto world = bench_support::GameWorldOf(Level(count));
  WaitForUnits(*world);
  if (state.range(1) == 0) world->FindNode("Enemies")->SetActive(false);
  for (int i = 0; i < 180; ++i) world->Tick(kDt);  // into the fight
  // Awake means fighting: the swings landed while timed show it.
  int swings = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_ATTACK, [&swings] { ++swings; });
  for (auto _ : state) world->Tick(kDt);
  state.SetItemsProcessed(state.iterations() * count);
  const double seconds = static_cast<double>(state.iterations()) * kDt;
  state.counters["swings_per_enemy_s"] = seconds > 0 ? swings / seconds / count : 0;
  Lumo::ManagerEvent::ClearEvent();
}
BENCHMARK(BM_Enemies)->ArgsProduct({{10, 25, 30, 50, 100}, {1, 0}})->ArgNames({"enemies", "on"});

/// 30 enemies and 30 roamers, every one awake (the roamers cannot die here), or both switched off.
void BM_EnemiesAndRoamers(benchmark::State& state) {
  Prepare();
  auto world = bench_support::GameWorldOf(Level(30, 30));
  WaitForUnits(*world);
  if (state.range(0) == 0) {
    world->FindNode("Enemies")->SetActive(false);
    world->FindNode("Roamers")->SetActive(false);
  }
  for (int i = 0; i < 180; ++i) world->Tick(kDt);
  for (auto _ : state) world->Tick(kDt);
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_EnemiesAndRoamers)->Arg(1)->Arg(0)->ArgName("on");

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  bench_support::LoadShippedTables();
  std::map<std::string, double> nanos = bench_support::RunRecorded(argc, argv);
  auto time = [&](int n, int on) {
    auto it = nanos.find(fmt::format("BM_Enemies/enemies:{}/on:{}", n, on));
    return it == nanos.end() ? -1.0 : it->second;
  };
  std::printf("\nper frame, against the same world with the enemies off:\n");
  for (int n : kCounts) {
    const double on = time(n, 1), off = time(n, 0);
    if (on < 0 || off <= 0) continue;
    std::printf("  %3d enemies  %9.1f us vs %8.1f us empty  ratio %5.2fx  %6.2f us per enemy\n", n, on / 1000, off / 1000, on / off,
                (on - off) / n / 1000);
  }
  const double on30 = time(30, 1), off30 = time(30, 0), on10 = time(10, 1), off10 = time(10, 0), on100 = time(100, 1), off100 = time(100, 0);
  if (on30 > 0 && off30 > 0) std::printf("  30 / empty: %.2fx\n", on30 / off30);
  if (on100 > 0 && on10 > 0 && on100 - off100 > 0 && on10 - off10 > 0) {
    std::printf("  100 / 10: %.2fx the frame, %.2fx the enemies' share (10x is linear)\n", on100 / on10,
                (on100 - off100) / (on10 - off10));
  }
  const double both = nanos.count("BM_EnemiesAndRoamers/on:1") ? nanos["BM_EnemiesAndRoamers/on:1"] : -1;
  const double none = nanos.count("BM_EnemiesAndRoamers/on:0") ? nanos["BM_EnemiesAndRoamers/on:0"] : -1;
  if (both > 0 && none > 0) {
    std::printf("  30 enemies + 30 roamers  %9.1f us vs %8.1f us empty  ratio %5.2fx  %6.2f us per agent (target: under 1000 us)\n",
                both / 1000, none / 1000, both / none, (both - none) / 60 / 1000);
  }
  benchmark::Shutdown();
  return 0;
}

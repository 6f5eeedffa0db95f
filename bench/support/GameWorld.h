// A game world for benchmarks: a scene from JSON text with the boot object, the shipped data
// tables read before any frame is timed, and a wait for every unit to start.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "framework/core/CoreGame.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "game/unit/Unit.h"

namespace bench_support {

/// The scene of `json` as the active one, with a boot object for timers; aborts on a bad scene.
inline std::unique_ptr<engine::World> GameWorldOf(const std::string& json) {
  auto world = std::make_unique<engine::World>();
  std::string error;
  auto scene = engine::LoadSceneText(*world, json, "bench", error);
  if (scene == nullptr) {
    std::fprintf(stderr, "bench scene: %s\n", error.c_str());
    std::abort();
  }
  world->ReplaceActiveScene(std::move(scene));
  world->CreateNode("core")->AddComponent<Lumo::CoreGame>();
  return world;
}

/// Reads the shipped unit and weapon tables once, so no timed frame waits on them.
inline void LoadShippedTables() {
  auto world = std::make_unique<engine::World>();
  world->CreateNode("core")->AddComponent<Lumo::CoreGame>();
  bool done = false;
  auto* core = world->FindNode("core")->GetComponent<Lumo::CoreGame>();
  core->StartRoutine([](bool* flag) -> engine::Routine {
    engine::Task<std::vector<Lumo::DataUnit>> units = Lumo::DataUnit::GetListData();
    co_await units;
    engine::Task<std::vector<Lumo::DataWeapon>> weapons = Lumo::DataWeapon::GetListData();
    co_await weapons;
    *flag = true;
  }(&done));
  for (int guard = 0; guard < 100000 && !done; ++guard) world->Tick(0);
}

/// Steps frames of `dt` until every unit of the world has started.
inline void WaitForUnits(engine::World& world, double dt) {
  for (int guard = 0; guard < 100000; ++guard) {
    bool all = true;
    for (Lumo::Unit* u : world.FindComponents<Lumo::Unit>()) all = all && u->InitDone();
    if (all) return;
    world.Tick(dt);
  }
}

}  // namespace bench_support

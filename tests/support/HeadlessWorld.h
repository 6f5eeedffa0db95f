// A headless world stepped frame by frame with a chosen frame time.
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"

namespace testing_support {

class HeadlessWorld {
 public:
  explicit HeadlessWorld(engine::WorldSettings settings = {}) : world(std::make_unique<engine::World>(settings)) {}
  engine::World& operator*() { return *world; }
  engine::World* operator->() { return world.get(); }
  engine::World& Get() { return *world; }

  /// Runs `frames` frames of `dt` seconds each.
  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) world->Tick(dt);
  }
  /// Replaces the active scene with the JSON text; returns "" or the load error.
  std::string LoadSceneText(const std::string& json, const std::string& name = "test-scene");

 private:
  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support

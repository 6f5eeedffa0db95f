// The app's run: set-up, first scene, frame loop, quit path.
#include "app/App.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runner.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "framework/RegisterFrameworkComponents.h"

namespace vexa {

int RunApp(const AppOptions& options) {
  Lumo::RegisterFrameworkComponents();

  if (!options.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
      engine::log::Error("app", "cannot use data folder {}: {}", options.dataDir, ec.message());
      return kExitBadInput;
    }
  }

  engine::World world;
  const auto scenePath = engine::ResolveScenePath(options.scene);
  std::string error;
  auto scene = engine::LoadSceneFile(world, scenePath, error);
  if (scene == nullptr) {
    engine::log::Error("app", "cannot load the first scene: {}", error);
    return kExitBadInput;
  }
  engine::log::Info("app", "first scene '{}' from {}", scene->Name(), scenePath.string());
  world.ReplaceActiveScene(std::move(scene));

  engine::RunOptions run;
  run.headless = true;
  run.frames = options.frames;
  run.seconds = options.seconds;
  if (!options.headless) {
    engine::log::Info("app", "no window backend in this build yet; running headless");
    if (!run.frames && !run.seconds) run.seconds = 10.0;
  }
  run.progressEvery = 60;
  engine::SteadyClock clock;
  const engine::RunResult result = engine::RunWorld(world, run, clock);
  engine::log::Info("app", "stopped after {} frames ({:.2f} s of game time)", result.frames, result.seconds);
  return kExitDone;
}

}  // namespace vexa

// The app's run: set-up, presentation (window, or offscreen for a headless screenshot), first
// scene, frame loop, quit path.
#include "app/App.h"

#include <filesystem>
#include <system_error>

#include "app/SandboxDemo.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runner.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/render/Presentation.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/WindowSystem.h"
#include "framework/RegisterFrameworkComponents.h"

namespace vexa {

int RunApp(const AppOptions& options) {
  Lumo::RegisterFrameworkComponents();
  engine::RegisterUiComponents();
  engine::RegisterCameraComponents();
  RegisterSandboxComponents();

  if (!options.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
      engine::log::Error("app", "cannot use data folder {}: {}", options.dataDir, ec.message());
      return kExitBadInput;
    }
  }

  engine::World world;
  // Declared after the world so it closes (and frees its GL objects) before the world goes.
  engine::Presentation presentation;
  engine::PresentationSettings ps;
  ps.width = options.width;
  ps.height = options.height;
  ps.headless = options.headless;
  ps.offscreen = options.headless && !options.screenshot.empty();
  std::string error;
  bool windowed = !options.headless;
  if (!presentation.Open(world, ps, error)) {
    if (ps.headless) {
      engine::log::Error("app", "cannot draw offscreen: {}", error);
      return kExitBadInput;
    }
    engine::log::Warn("app", "no window ({}); running headless", error);
    windowed = false;
    ps.headless = true;
    ps.offscreen = !options.screenshot.empty();
    if (!presentation.Open(world, ps, error)) {
      engine::log::Error("app", "cannot run headless either: {}", error);
      return kExitBadInput;
    }
  }
  if (windowed && world.GetSystem<engine::WindowSystem>().DriverName() == "offscreen") {
    // SDL's stand-in when there is no display: nobody could see or close such a window.
    engine::log::Warn("app", "no display for a window; running headless");
    presentation.Close();
    windowed = false;
    ps.headless = true;
    ps.offscreen = !options.screenshot.empty();
    if (!presentation.Open(world, ps, error)) {
      engine::log::Error("app", "cannot run headless either: {}", error);
      return kExitBadInput;
    }
  }
  engine::ConnectUi(world);
  world.GetSystem<engine::CameraBrain>();

  const auto scenePath = engine::ResolveScenePath(options.scene);
  auto scene = engine::LoadSceneFile(world, scenePath, error);
  if (scene == nullptr) {
    engine::log::Error("app", "cannot load the first scene: {}", error);
    return kExitBadInput;
  }
  engine::log::Info("app", "first scene '{}' from {}", scene->Name(), scenePath.string());
  world.ReplaceActiveScene(std::move(scene));

  engine::RunOptions run;
  run.headless = !windowed;
  run.frames = options.frames;
  run.seconds = options.seconds;
  if (!windowed && !run.frames && !run.seconds) run.seconds = 10.0;
  if (!options.screenshot.empty()) {
    uint64_t at = options.frames ? *options.frames : 60;
    presentation.Screenshot(options.screenshot, at, true);
    if (!run.frames) run.frames = at + 1;
  }
  run.progressEvery = windowed ? 0 : 60;
  engine::SteadyClock clock;
  const engine::RunResult result = engine::RunWorld(world, run, clock);
  engine::log::Info("app", "stopped after {} frames ({:.2f} s of game time)", result.frames, result.seconds);
  bool shotOk = options.screenshot.empty() || presentation.ScreenshotsSucceeded();
  presentation.Close();
  return shotOk ? kExitDone : kExitFailure;
}

}  // namespace vexa

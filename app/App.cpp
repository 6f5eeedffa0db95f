// The app's run: set-up, first scene, frame loop, quit path.
#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runner.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Presentation.h"
#include "app/NorvoBridge.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/SandboxDemo.h"
#include "engine/camera/CameraBrain.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/WindowSystem.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/settings/StoredSettings.h"
#include "engine/savedata/SaveStore.h"
#include "engine/scene/LoadSceneOnStart.h"
#include "framework/RegisterFrameworkComponents.h"
#include "framework/data/GlobalData.h"
#include "framework/data/RegisterDataComponents.h"
#include "framework/effects/RegisterEffectComponents.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/player/ControlCenter.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/unit/RegisterUnitComponents.h"
#include "norvo/NorvoApp.h"
#include "norvo/forceupdate/CorePopupForceUpdate.h"
#include "norvo/transport/NorvoTransport.h"

namespace vexa {

namespace {

/// The routes `--autoplay` plays: the named file, or the zone routes from the stored checkpoint
/// on. Returns kExitDone, or the exit code after printing what is wrong.
int LoadAutoplayRoutes(const AppOptions& options, std::vector<autoplay::Route>& routes) {
  std::string error;
  if (options.autoplayFile.empty()) {
    const int checkPoint = Lumo::GlobalData::CheckPoint().ID;
    std::error_code ec;
    if (!std::filesystem::exists(autoplay::ZoneRoutePath(checkPoint), ec)) {
      std::printf("autoplay: route failed: no zone route for the stored checkpoint %d (%s)\n", checkPoint,
                  autoplay::ZoneRoutePath(checkPoint).string().c_str());
      return kExitFailure;
    }
    if (autoplay::LoadZoneRoutes(checkPoint, routes, error)) return kExitDone;
  } else {
    autoplay::RouteResult r = autoplay::LoadRouteFile(options.autoplayFile);
    if (r.route) {
      routes.push_back(std::move(*r.route));
      return kExitDone;
    }
    error = r.error;
  }
  std::printf("autoplay: route failed: %s\n", error.c_str());
  return kExitBadInput;
}

}  // namespace

int RunApp(const AppOptions& options) {
  Lumo::RegisterFrameworkComponents();
  engine::RegisterUiComponents();
  RegisterSandboxComponents();

  if (!options.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
      engine::log::Error("app", "cannot use data folder {}: {}", options.dataDir, ec.message());
      return kExitBadInput;
    }
    engine::SetDataFolder(options.dataDir);
  }
  engine::Device::SetHeadless(options.headless);
  Lumo::RegisterDataComponents();
  Lumo::RegisterServiceComponents();
  Lumo::RegisterEffectComponents();
  engine::RegisterSceneComponents();
  Lumo::RegisterUnitComponents();
  Lumo::RegisterCombatComponents();
  Lumo::RegisterPlayerComponents();
  // The player's stored state lives in the data folder for the whole run.
  Lumo::GlobalData::UseStore(std::make_shared<engine::SaveStore>(engine::DataFolder()));
  std::vector<autoplay::Route> routes;
  if (options.autoplay) {
    if (const int code = LoadAutoplayRoutes(options, routes); code != kExitDone) return code;
  }

  // The publisher SDK starts with the app, before the first scene, and stops after the game.
  NorvoBridgeHost norvoHost;
  norvo::NorvoApp::Attach(norvoHost);
  struct SdkLife {
    ~SdkLife() {
      norvo::CorePopupForceUpdate::Reset();
      norvo::NorvoTransport::Reset();
      norvo::NorvoApp::Shutdown();
    }
  } sdkLife;
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeSplash);

  engine::World world;
  world.GetSystem<engine::StoredSettingsSaver>();
  engine::RegisterCameraComponents();
  engine::Presentation presentation;
  engine::PresentationSettings shown;
  shown.headless = options.headless;
  shown.width = options.width;
  shown.height = options.height;
  shown.offscreen = options.headless && !options.screenshot.empty();
  std::string error;
  bool windowed = !options.headless;
  if (!presentation.Open(world, shown, error)) {
    if (options.headless) {
      engine::log::Error("app", "cannot draw offscreen: {}", error);
      return kExitFailure;
    }
    engine::log::Warn("app", "cannot open a window ({}); running headless", error);
    windowed = false;
    shown.headless = true;
    shown.offscreen = !options.screenshot.empty();
    if (!presentation.Open(world, shown, error)) {
      engine::log::Error("app", "cannot run headless: {}", error);
      return kExitFailure;
    }
  }
  if (windowed && world.GetSystem<engine::WindowSystem>().DriverName() == "offscreen") {
    // SDL's stand-in when there is no display: nobody could see or close such a window.
    engine::log::Warn("app", "no display for a window; running headless");
    presentation.Close();
    windowed = false;
    shown.headless = true;
    shown.offscreen = !options.screenshot.empty();
    if (!presentation.Open(world, shown, error)) {
      engine::log::Error("app", "cannot run headless: {}", error);
      return kExitFailure;
    }
  }
  // The interface is drawn over the cameras and hears the window's input; the overlay console
  // is the one the boot object starts in development builds.
  engine::ConnectUi(world);
  world.GetSystem<engine::CameraBrain>();

  const auto scenePath = engine::ResolveScenePath(options.scene);
  world.GetSystem<NorvoFrameSystem>();
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeFirstScene);
  auto scene = engine::LoadSceneFile(world, scenePath, error);
  if (scene == nullptr) {
    engine::log::Error("app", "cannot load the first scene: {}", error);
    return kExitBadInput;
  }
  engine::log::Info("app", "first scene '{}' from {}", scene->Name(), scenePath.string());
  world.ReplaceActiveScene(std::move(scene));
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  norvo::CorePopupForceUpdate::Init();
  norvo::NorvoTransport::Init();

  autoplay::AutoplayRunner* autoplayer = nullptr;
  if (options.autoplay) {
    autoplay::AutoplayProbes probes;
    probes.mode = [&world] { return std::string(Lumo::ControlCenter::PlayerModeName(world)); };
    autoplayer = &world.GetSystem<autoplay::AutoplayRunner>();
    autoplayer->Play(std::move(routes), std::move(probes));
  }

  if (!options.screenshot.empty()) presentation.Screenshot(options.screenshot, options.screenshotFrame, true);

  engine::RunOptions run;
  run.headless = !windowed;
  run.frames = options.frames;
  run.seconds = options.seconds;
  if (!windowed && !options.headless && !run.frames && !run.seconds) run.seconds = 10.0;
  run.progressEvery = 60;
  engine::SteadyClock clock;
  const engine::RunResult result = engine::RunWorld(world, run, clock);
  if (autoplayer != nullptr) autoplayer->StopUnfinished("the run ended before the route did");
  norvo::NorvoApp::Quit();
  engine::log::Info("app", "stopped after {} frames ({:.2f} s of game time)", result.frames, result.seconds);
  const bool shotsOk = presentation.ScreenshotsSucceeded();
  presentation.Close();
  if (!options.screenshot.empty() && !shotsOk) return kExitFailure;
  if (autoplayer != nullptr && autoplayer->GetState() != autoplay::AutoplayRunner::State::Done) return kExitFailure;
  return kExitDone;
}

}  // namespace vexa

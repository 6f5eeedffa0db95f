// The app's run: set-up, first scene, frame loop, quit path.
#include "app/App.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/NorvoBridge.h"
#include "app/QuitSignals.h"
#include "app/RegisterAppComponents.h"
#include "app/autoplay/AutoplayRunner.h"
#include "game/meta/OpenPanel.h"
#include "game/splash/SplashScene.h"
#include "services/ScriptedUser.h"
#include "services/ads/AdScreen.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/physics/LayerTable.h"
#include "engine/render/Presentation.h"
#include "engine/savedata/SaveStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/WindowSystem.h"
#include "framework/core/CoreGame.h"
#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"
#include "game/player/ControlCenter.h"
#include "norvo/NorvoApp.h"
#include "norvo/forceupdate/CorePopupForceUpdate.h"
#include "norvo/transport/NorvoTransport.h"

namespace vexa {
namespace {

/// The scene a player's run starts in: the boot object, the managers and the SDK object.
constexpr const char* kFirstScene = "Boot";
/// Without a bound, the screenshot is of this frame and the run ends after it.
constexpr uint64_t kScreenshotFrame = 30;

/// "" or why a screenshot could not be written to `file`: checked before the first frame.
std::string ScreenshotProblem(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " cannot be written to";
  if (std::filesystem::is_directory(file, ec)) return file.string() + " is a folder";
  return {};
}

/// "" or what is wrong with the content every scene relies on: the settings and the layers.
std::string ContentProblem() {
  if (const std::string& problem = engine::GameSettings::Global().DefaultsProblem(); !problem.empty()) return problem;
  return engine::LayerTable::LoadGlobal(engine::ContentPath("config/layers.json"));
}

/// True when the scene holds its own boot object, so it starts alone.
bool HoldsBootObject(engine::Scene& scene) {
  for (const auto& root : scene.Roots()) {
    std::vector<Lumo::CoreGame*> found;
    root->GetComponentsInChildren<Lumo::CoreGame>(found, true);
    if (!found.empty()) return true;
  }
  return false;
}

/// Opens the window, or runs headless where there is none (or none was asked for).
bool OpenPresentation(engine::World& world, engine::Presentation& presentation, const AppOptions& options,
                      bool& windowed) {
  engine::PresentationSettings shown;
  shown.headless = options.headless;
  shown.width = options.width;
  shown.height = options.height;
  shown.offscreen = options.headless && !options.screenshot.empty();
  std::string error;
  windowed = !options.headless;
  auto fallBackToHeadless = [&] {
    windowed = false;
    shown.headless = true;
    shown.offscreen = !options.screenshot.empty();
    if (presentation.Open(world, shown, error)) return true;
    engine::log::Error("app", "cannot run headless: {}", error);
    return false;
  };
  if (!presentation.Open(world, shown, error)) {
    if (options.headless) {
      engine::log::Error("app", "cannot draw offscreen: {}", error);
      return false;
    }
    engine::log::Warn("app", "cannot open a window ({}); running headless", error);
    return fallBackToHeadless();
  }
  if (windowed && world.GetSystem<engine::WindowSystem>().DriverName() == "offscreen") {
    // SDL's stand-in when there is no display: nobody could see or close such a window.
    engine::log::Warn("app", "no display for a window; running headless");
    presentation.Close();
    return fallBackToHeadless();
  }
  return true;
}

}  // namespace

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
  InstallQuitSignals();
  RegisterAppComponents();

  if (!options.dataDir.empty()) engine::SetDataFolder(options.dataDir);
  engine::Device::SetHeadless(options.headless);
  if (!options.screenshot.empty()) {
    if (const std::string problem = ScreenshotProblem(options.screenshot); !problem.empty()) {
      engine::log::Error("app", "cannot write the screenshot {}: {}", options.screenshot, problem);
      return kExitBadInput;
    }
  }
  if (const std::string problem = ContentProblem(); !problem.empty()) {
    engine::log::Error("app", "bad content: {}", problem);
    return kExitBadInput;
  }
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
  engine::Presentation presentation;
  bool windowed = false;
  if (!OpenPresentation(world, presentation, options, windowed)) return kExitFailure;
  // The interface is drawn over the cameras and hears the window's input; the overlay console
  // is the one the boot object starts in development builds.
  engine::ConnectUi(world);
  world.GetSystem<engine::CameraBrain>();
  // Headless, nobody is there to answer the consent notice or close a panel: the scripted user
  // does (in a window too when services.userInWindow says so, for tests that take pictures).
  services::ScriptedUser::Of(world).SetEnabled(!windowed || engine::GameSettings::Global().GetBool("services.userInWindow"));

  // A scene asked for by name starts as a player would: the first scene with everything it
  // keeps, handing over to it. A scene with its own boot object starts alone.
  std::string error;
  auto asked = engine::LoadSceneFile(world, engine::ResolveScenePath(options.scene), error);
  if (asked == nullptr) {
    engine::log::Error("app", "cannot load the first scene: {}", error);
    return kExitBadInput;
  }
  std::unique_ptr<engine::Scene> first;
  engine::SceneManager& scenes = world.GetSystem<engine::SceneManager>();
  // Headless frames take game time at any speed: a scene read on a worker must not look slower
  // on a busy machine than on an idle one.
  scenes.waitForReads = !windowed;
  if (HoldsBootObject(*asked)) {
    first = std::move(asked);
  } else {
    asked.reset();
    first = engine::LoadSceneFile(world, engine::ResolveScenePath(kFirstScene), error);
    if (first == nullptr) {
      engine::log::Error("app", "cannot load the first scene: {}", error);
      return kExitBadInput;
    }
    scenes.RedirectNextLoad(options.scene);
    // The splash still starts the ads, but the scene the run asked for comes up once it has loaded.
    Lumo::SplashScene::handOverAtOnce = true;
  }

  world.GetSystem<NorvoFrameSystem>();
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeFirstScene);
  engine::log::Info("app", "first scene '{}' from {}", first->Name(), first->SourcePath());
  world.ReplaceActiveScene(std::move(first));
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  norvo::CorePopupForceUpdate::Init();
  norvo::NorvoTransport::Init();

  // Start-up lasts until the first scene has handed over (or, with nothing to hand over to,
  // its first frame): a scene that fails to load meanwhile ends the run as bad content. Later
  // scene changes keep the curtain's retry.
  bool startingUp = true;
  std::string startupError;
  // A seeded run's game starts from its seed however long the splash took.
  bool reseeded = false;
  const int loadedHook = scenes.AddLoadedHook([&](engine::Scene&) {
    startingUp = false;
    if (options.seed && !reseeded) Lumo::Ez::SeedRandom(*options.seed);
    reseeded = true;
  });
  const int failedHook = scenes.AddFailedHook([&](const std::string&, const std::string& why) {
    if (!startingUp || !startupError.empty()) return;
    startupError = why;
    world.RequestQuit();
  });
  autoplay::AutoplayRunner* autoplayer = nullptr;
  if (options.autoplay) {
    autoplay::AutoplayProbes probes;
    probes.mode = [&world] { return std::string(Lumo::ControlCenter::PlayerModeName(world)); };
    probes.menuUp = [&world] { return Lumo::MenuHoldsScreen(world); };
    probes.adUp = [&world] {
      const auto* screen = world.FindSystem<services::AdScreen>();
      return screen != nullptr && screen->FullScreenUp();
    };
    probes.menuAnswer = [&world] { return Lumo::MenuAnswer(world); };
    autoplayer = &world.GetSystem<autoplay::AutoplayRunner>();
    autoplayer->Play(std::move(routes), std::move(probes));
  }

  if (options.seed) Lumo::Ez::SeedRandom(*options.seed);
  engine::RunOptions run;
  run.headless = !windowed;
  run.frames = options.frames;
  run.seconds = options.seconds;
  if (!windowed && !options.headless && !run.frames && !run.seconds) run.seconds = 10.0;
  run.progressEvery = 60;
  const bool bounded = run.frames || run.seconds;
  if (!options.screenshot.empty() && !bounded) {
    if (autoplayer != nullptr) {
      // The frame the routes end in: it is still drawn before the run stops.
      autoplayer->onFinished = [&presentation, &options] { presentation.Screenshot(options.screenshot); };
    } else {
      presentation.Screenshot(options.screenshot, kScreenshotFrame, true);
    }
  }
  bool panelOpened = options.openPanel.empty();
  run.beforeFrame = [&](engine::World& w, const engine::FrameInfo& frame) {
    if (!panelOpened) panelOpened = Lumo::OpenPanel(w, options.openPanel);
    if (QuitSignalReceived() && !w.QuitRequested()) {
      engine::log::Info("app", "quitting on a signal");
      w.RequestQuit();
    }
    // The splash asks for the game scene in its second frame.
    if (frame.number == 3 && scenes.PendingLoads() == 0) startingUp = false;
    if (frame.last && bounded && !options.screenshot.empty()) presentation.Screenshot(options.screenshot);
  };
  engine::SteadyClock clock;
  const engine::RunResult result = engine::RunWorld(world, run, clock);
  scenes.RemoveLoadedHook(loadedHook);
  scenes.RemoveFailedHook(failedHook);
  if (autoplayer != nullptr) autoplayer->StopUnfinished("the run ended before the route did");
  norvo::NorvoApp::Quit();
  engine::log::Info("app", "stopped after {} frames ({:.2f} s of game time)", result.frames, result.seconds);
  const bool shotsOk = presentation.ScreenshotsSucceeded();
  presentation.Close();
  if (!startupError.empty()) {
    engine::log::Error("app", "cannot start: {}", startupError);
    return kExitBadInput;
  }
  if (!options.screenshot.empty() && !shotsOk) return kExitFailure;
  if (autoplayer != nullptr && autoplayer->GetState() != autoplay::AutoplayRunner::State::Done) return kExitFailure;
  return kExitDone;
}

}  // namespace vexa

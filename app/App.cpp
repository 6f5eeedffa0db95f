// The app's run: set-up, first scene, frame loop, quit path.
#include "app/App.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "app/NorvoBridge.h"
#include "app/ProgressLine.h"
#include "app/QuitSignals.h"
#include "app/RegisterAppComponents.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/LevelRun.h"
#include "app/replay/RandomSources.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/SessionRecorder.h"
#include "app/replay/SessionReplay.h"
#include "game/meta/OpenPanel.h"
#include "game/splash/SplashScene.h"
#include "services/ScriptedUser.h"
#include "services/ServiceSlot.h"
#include "services/ads/AdScreen.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequests.h"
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
  const bool drawsPictures = !options.screenshot.empty() || !options.shots.empty();
  shown.offscreen = options.headless && drawsPictures;
  // The checkpoints' pictures alone need no other frame drawn.
  shown.drawOnlyScreenshots = options.screenshot.empty();
  std::string error;
  windowed = !options.headless;
  auto fallBackToHeadless = [&] {
    windowed = false;
    shown.headless = true;
    shown.offscreen = drawsPictures;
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
    if (checkPoint >= Lumo::CheckPointData::kLastID) {
      std::printf("autoplay: checkpoint %d is stored already: the level has been played to its end\n", checkPoint);
      return kExitDone;
    }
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

/// The stored files a session begins with, and that a replay puts back.
constexpr const char* kStoredFiles[] = {engine::SaveStore::kFileName, "settings.json"};

/// Reads the replay and readies its data folder: the one named (which must hold no stored files
/// of its own: the recording's would replace them), else `scratch`, made fresh. Returns
/// kExitDone, or the exit code after printing what is wrong.
int PrepareReplay(const AppOptions& options, std::optional<replay::Replay>& out, std::filesystem::path& scratch) {
  replay::ReplayResult read = replay::LoadReplayFile(options.replay);
  std::string problem = read.error;
  if (read.replay) {
    problem = replay::SeedsProblem(read.replay->header.seeds);
    if (!problem.empty()) problem = options.replay + ": line 1: field 'seeds': " + problem;
    // Only the game's own stored files go into the data folder, nothing else a file names.
    for (const auto& [name, text] : read.replay->header.files) {
      if (problem.empty() && std::find_if(std::begin(kStoredFiles), std::end(kStoredFiles), [&](const char* known) {
                               return name == known;
                             }) == std::end(kStoredFiles)) {
        problem = fmt::format("{}: line 1: field 'files': '{}' is not one of the game's stored files ({}, {})", options.replay, name,
                              kStoredFiles[0], kStoredFiles[1]);
      }
    }
  }
  if (!problem.empty()) {
    std::printf("replay: refused: %s\n", problem.c_str());
    return kExitBadInput;
  }
  std::error_code ec;
  if (options.dataDir.empty()) {
    scratch = std::filesystem::temp_directory_path(ec) / ("vexa-replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch, ec);
    engine::SetDataFolder(scratch);
  } else {
    for (const char* name : kStoredFiles) {
      if (std::filesystem::exists(engine::DataFolder() / name, ec)) {
        std::printf("replay: refused: %s already holds %s; a replay starts from the recorded one (name an empty folder)\n",
                    options.dataDir.c_str(), name);
        return kExitBadInput;
      }
    }
  }
  std::filesystem::create_directories(engine::DataFolder(), ec);
  for (const auto& [name, text] : read.replay->header.files) {
    if (const std::string why = engine::WriteFileAtomically(engine::DataFolder() / name, text); !why.empty()) {
      std::printf("replay: cannot ready the data folder: %s\n", why.c_str());
      return kExitFailure;
    }
  }
  out = std::move(read.replay);
  return kExitDone;
}

/// The stored files in the data folder as they are now, for a recording's header.
std::map<std::string, std::string> StoredFiles() {
  std::map<std::string, std::string> files;
  for (const char* name : kStoredFiles) {
    std::ifstream in(engine::DataFolder() / name, std::ios::binary);
    if (!in) continue;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  return files;
}

/// "" or why pictures cannot be written into `folder` (made when missing).
std::string ShotsProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder and cannot be made";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " cannot be written to";
  return {};
}

void PrintLine(const std::string& line) { PrintProgress({}, line); }

}  // namespace

int RunApp(const AppOptions& options) {
  InstallQuitSignals();
  RegisterAppComponents();

  if (!options.dataDir.empty()) engine::SetDataFolder(options.dataDir);
  std::optional<replay::Replay> replayed;
  std::filesystem::path replayScratch;
  struct ScratchLife {
    const std::filesystem::path& folder;
    ~ScratchLife() {
      std::error_code ec;
      if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
  } scratchLife{replayScratch};
  if (!options.replay.empty()) {
    if (const int code = PrepareReplay(options, replayed, replayScratch); code != kExitDone) return code;
  }
  AppOptions shown = options;
  if (replayed) {
    shown.scene = replayed->header.scene;
    shown.width = replayed->header.width;
    shown.height = replayed->header.height;
  }
  if (!options.shots.empty()) {
    if (const std::string problem = ShotsProblem(options.shots); !problem.empty()) {
      engine::log::Error("app", "cannot write the checkpoint pictures: {}", problem);
      return kExitBadInput;
    }
  }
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
  if (!OpenPresentation(world, presentation, shown, windowed)) return kExitFailure;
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
  auto asked = engine::LoadSceneFile(world, engine::ResolveScenePath(shown.scene), error);
  if (asked == nullptr) {
    engine::log::Error("app", "cannot load the first scene: {}", error);
    return kExitBadInput;
  }
  std::unique_ptr<engine::Scene> first;
  engine::SceneManager& scenes = world.GetSystem<engine::SceneManager>();
  // Headless frames take game time at any speed: a scene read on a worker must not look slower
  // on a busy machine than on an idle one.
  // A recorded or replayed session waits for them in a window too: the frame a scene arrives in
  // is part of the session.
  scenes.waitForReads = !windowed || !options.record.empty() || replayed.has_value();
  // Replies from the network and the services' threads land in fixed frames too.
  world.GetSystem<engine::WebRequests>().waitForReplies = scenes.waitForReads;
  services::settleEachFrame = scenes.waitForReads;
  if (HoldsBootObject(*asked)) {
    first = std::move(asked);
  } else {
    asked.reset();
    first = engine::LoadSceneFile(world, engine::ResolveScenePath(kFirstScene), error);
    if (first == nullptr) {
      engine::log::Error("app", "cannot load the first scene: {}", error);
      return kExitBadInput;
    }
    scenes.RedirectNextLoad(shown.scene);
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
  // The level's progress: the autoplay's lines, the recording's and the replay's checkpoints,
  // the pictures.
  auto& watch = world.GetSystem<autoplay::CheckPointWatch>();
  if (!options.shots.empty()) {
    watch.Listen([&presentation, &options](int id) {
      presentation.Screenshot((std::filesystem::path(options.shots) / ("cp-" + std::to_string(id) + ".png")).string());
    });
  }
  replay::SessionRecorder* recorder = nullptr;
  std::optional<uint32_t> seed = options.seed;
  if (!options.record.empty()) {
    if (!seed) seed = std::random_device{}();
    replay::ReplayHeader header;
    header.scene = options.scene;
    header.width = options.width;
    header.height = options.height;
    header.keyboard = engine::Input::Of(world).HasKeyboard();
    header.seeds = replay::SameSeedForAll(*seed);
    header.files = StoredFiles();
    recorder = &world.GetSystem<replay::SessionRecorder>();
    if (!recorder->Start(options.record, header, error)) {
      engine::log::Error("app", "cannot record: {}", error);
      return kExitBadInput;
    }
    watch.Listen([recorder, &world](int id) {
      recorder->CheckPointReached(id);
      PrintLine(fmt::format("record: checkpoint {} at frame {}", id, world.Time().frameCount));
    });
  }
  replay::SessionReplay* replayer = nullptr;
  std::map<std::string, uint32_t> replaySeeds;
  if (replayed) {
    replaySeeds = replayed->header.seeds;
    replayer = &world.GetSystem<replay::SessionReplay>();
    replayer->Start(std::move(*replayed));
    watch.Listen([replayer](int id) { replayer->CheckPointReached(id); });
  }
  autoplay::AutoplayRunner* autoplayer = nullptr;
  autoplay::LevelRun* levelRun = nullptr;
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
    const bool levelDone = options.autoplayFile.empty() && routes.empty();
    autoplayer->Play(std::move(routes), std::move(probes));
    if (options.autoplayFile.empty() && !levelDone) {
      levelRun = &world.GetSystem<autoplay::LevelRun>();
      levelRun->Start(*autoplayer);
    } else if (!options.autoplayFile.empty()) {
      watch.Listen([&world](int id) {
        PrintLine(fmt::format("autoplay: checkpoint {} at {:.2f} s (game time)", id, autoplay::PlayTime(world)));
      });
    }
  }

  // Every random source is seeded together, just before the first frame, the same way in a
  // recording and in its replay.
  if (replayer != nullptr) {
    replay::SeedEach(replaySeeds);
  } else if (seed) {
    replay::SeedEach(replay::SameSeedForAll(*seed));
  }
  engine::RunOptions run;
  run.headless = !windowed;
  run.frames = options.frames;
  run.seconds = options.seconds;
  if (!windowed && !options.headless && !run.frames && !run.seconds && replayer == nullptr) run.seconds = 10.0;
  if (recorder != nullptr) {
    // A recorded session steps by whole frames of the target rate, in a window as well.
    run.frameTime = [](engine::World& w, double) { return 1.0 / (w.TargetFrameRate() > 0 ? w.TargetFrameRate() : 60); };
  }
  if (replayer != nullptr) {
    run.frameTime = [replayer](engine::World&, double) { return replayer->FrameTime(); };
    run.frames = options.frames ? std::min(*options.frames, replayer->EndFrame()) : replayer->EndFrame();
  }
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
  if (recorder != nullptr) recorder->Finish();
  const bool replayMatched = replayer == nullptr || replayer->Finish();
  if (replayer != nullptr) PrintLine(replayMatched ? "replay: as recorded" : "replay: the run went another way than the recording");
  norvo::NorvoApp::Quit();
  engine::log::Info("app", "stopped after {} frames ({:.2f} s of game time)", result.frames, result.seconds);
  const bool shotsOk = presentation.ScreenshotsSucceeded();
  presentation.Close();
  if (!startupError.empty()) {
    engine::log::Error("app", "cannot start: {}", startupError);
    return kExitBadInput;
  }
  if (!options.screenshot.empty() && !shotsOk) return kExitFailure;
  if (recorder != nullptr && !recorder->Ok()) return kExitFailure;
  if (!replayMatched) return kExitFailure;
  if (levelRun != nullptr) return levelRun->GetState() == autoplay::LevelRun::State::Done ? kExitDone : kExitFailure;
  if (autoplayer != nullptr && autoplayer->GetState() != autoplay::AutoplayRunner::State::Done) return kExitFailure;
  return kExitDone;
}

}  // namespace vexa

// A small program that opens a scene in a window (or headless), optionally holds a key down,
// runs a number of frames and writes a screenshot: what the screenshot tests run.
//
//   render_demo [--scene RenderDemo] [--headless] [--frames 10] [--screenshot out.png] [--hold D]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Presentation.h"
#include "engine/window/WindowSystem.h"

// Turns the command line into a scene, an optional held key and a frame count, then opens the
// presentation, loads the scene and runs it. The presentation is opened on the world first, the
// loaded scene then replaces the active one, and the key press and screenshot request are queued
// before RunWorld starts the frames. The exit code is 2 for a bad argument or key name, 1 when
// opening, loading or the screenshot fails, and 0 otherwise.
int main(int argc, char** argv) {
  std::string scene = "RenderDemo";
  std::string screenshot;
  std::string hold;
  bool headless = false;
  uint64_t frames = 10;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the value after the current option by advancing the loop's own index, so the loop
    // resumes behind it: for "--frames 5", i goes from 1 to 2 here and the loop then moves to 3.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--scene") {
      scene = next();
    } else if (a == "--screenshot") {
      screenshot = next();
    } else if (a == "--hold") {
      hold = next();
    } else if (a == "--frames") {
      frames = std::strtoull(next().c_str(), nullptr, 10);
    } else if (a == "--headless") {
      headless = true;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }

  engine::World world;
  engine::Presentation presentation;
  engine::PresentationSettings settings;
  settings.headless = headless;
  // Offscreen rendering is asked for just when there is no window and a picture is still wanted; a
  // headless run without a screenshot leaves it off.
  settings.offscreen = headless && !screenshot.empty();
  settings.vsync = false;
  std::string error;
  if (!presentation.Open(world, settings, error)) {
    std::fprintf(stderr, "cannot open: %s\n", error.c_str());
    return 1;
  }
  std::printf("video driver: %s\n", world.GetSystem<engine::WindowSystem>().DriverName().c_str());
  engine::RegisterCameraComponents();
  auto loaded = engine::LoadSceneFile(world, engine::ResolveScenePath(scene), error);
  if (!loaded) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  world.ReplaceActiveScene(std::move(loaded));
  if (!hold.empty()) {
    engine::Key key = engine::KeyFromName(hold);
    if (key == engine::Key::Unknown) {
      std::fprintf(stderr, "no key named %s\n", hold.c_str());
      return 2;
    }
    engine::Input::Of(world).Inject(engine::InputEvent::KeyDown(key));
  }
  if (!screenshot.empty()) presentation.Screenshot(screenshot, frames, true);
  engine::RunOptions options;
  options.headless = true;  // frames of 1/60 s without waiting, in a window too
  options.frames = frames;
  engine::SteadyClock clock;
  engine::RunWorld(world, options, clock);
  if (!screenshot.empty() && !presentation.ScreenshotsSucceeded()) return 1;
  return 0;
}

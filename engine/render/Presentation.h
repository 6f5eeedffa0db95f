// The one call the app makes to be seen and heard: opens the window (or, headless, an optional
// offscreen context), the renderer and audio for a world, and takes screenshots.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioSystem.h"

namespace engine {

class World;

struct PresentationSettings {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string title = "Vexa";
  /// Headless only: draw frames into an offscreen context (EGL, no X server). Screenshots need it.
  bool offscreen = false;
  /// Offscreen only: draw just the frames a screenshot is taken of (nobody sees the others).
  bool drawOnlyScreenshots = false;
  bool vsync = true;
  /// Auto by default in a window; headless always uses the silent backend.
  AudioBackendKind audio = AudioBackendKind::Auto;
};

/// Main thread only. Close it (or let it go) before the world goes.
class Presentation {
 public:
  Presentation() = default;
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  /// Registers the render, audio and input components, then opens what the settings ask for.
  /// False with `error` set when the window or the offscreen context cannot be made.
  bool Open(World& world, const PresentationSettings& settings, std::string& error);
  void Close();
  bool IsOpen() const { return world != nullptr; }

  /// Writes a PNG of frame `frame` (0: the next frame drawn); with `quitAfter` the world is
  /// asked to quit once it is written. Headless without `offscreen` it fails with a logged error.
  void Screenshot(const std::string& path, uint64_t frame = 0, bool quitAfter = false);
  /// True when every screenshot asked for so far was written.
  bool ScreenshotsSucceeded() const;

 private:
  World* world = nullptr;
};

}  // namespace engine

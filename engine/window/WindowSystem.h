// The window and its GL context, or an offscreen context when headless; turns platform events
// into input (through Input's queue) and into the world's focus, pause and quit calls.
#pragma once

#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/window/Screen.h"

namespace engine {

class EglContext;

struct WindowSettings {
  std::string title = "Vexa";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  /// Insets (pixels) kept clear of the safe area: left, bottom, right, top. Desktop windows have none.
  int safeInsetLeft = 0;
  int safeInsetBottom = 0;
  int safeInsetRight = 0;
  int safeInsetTop = 0;
};

/// Main thread only.
class WindowSystem : public System {
 public:
  explicit WindowSystem(World& world);
  ~WindowSystem() override;

  /// First in the input phase, so Input applies this frame's events.
  int Order() const override { return -1000; }
  void OnInput(World& world) override;

  /// Opens a window with a GL 3.3 core context. False with `error` set when it cannot.
  bool Open(const WindowSettings& settings, std::string& error);
  /// A GL context with no window and no X server (EGL surfaceless); the renderer draws into
  /// its own framebuffer of the screen's size.
  bool OpenOffscreen(const WindowSettings& settings, std::string& error);
  void Close();

  bool HasWindow() const { return window != nullptr; }
  bool HasContext() const { return HasWindow() || offscreen != nullptr; }
  bool IsOffscreen() const { return offscreen != nullptr; }
  /// Shows the frame just drawn (windowed only).
  void Present();

  const Screen& GetScreen() const { return screen; }
  /// Headless runs choose their screen size (interface layout, camera aspect).
  void SetScreenSize(int width, int height);
  /// Name of the video driver in use ("x11", "offscreen", "egl-surfaceless"), or "" with none.
  std::string DriverName() const;

 private:
  /// Open() without its quiet: SDL, the window, the GL context and its functions.
  bool OpenWindow(std::string& error);
  void UpdateScreen(int width, int height);
  void HandleEvent(World& world, const void* sdlEvent);

  World& world;
  WindowSettings settings;
  Screen screen;
  void* window = nullptr;     // SDL_Window
  void* glContext = nullptr;  // SDL_GLContext
  bool sdlVideo = false;
  bool minimised = false;
  std::unique_ptr<EglContext> offscreen;
};

}  // namespace engine

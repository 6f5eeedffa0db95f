// Connects the interface to the window: the screen size and safe area, touches, mouse, keys and
// typing go in; the canvases and the debug console overlay are drawn over the cameras.
#pragma once

#include <memory>

#include "engine/core/System.h"
#include "engine/render/Renderer.h"

namespace engine {

class World;
class ConsoleOverlay;
namespace detail {
class UiPainter;
class ConsolePainter;
}  // namespace detail

/// Main thread only. Lives as long as its world; get it through ConnectUi.
class UiRenderer : public System, public RenderOverlay {
 public:
  explicit UiRenderer(World& world);
  ~UiRenderer() override;

  /// After Input has applied this frame's events, before the interface handles pointers.
  int Order() const override { return -850; }
  void OnInput(World& world) override;

  void DrawOverlay(World& world, int width, int height) override;
  void ReleaseOverlayGpu() override;

  /// Quads and glyphs drawn last frame (for tests and stats).
  int LastQuadCount() const { return lastQuads; }

 private:
  World& world;
  std::unique_ptr<detail::UiPainter> painter;
  std::unique_ptr<detail::ConsolePainter> console;
  bool painterFailed = false;
  bool hovering = false;
  Vec2 lastMouse{-1};
  int lastQuads = 0;
};

/// Draws the world's interface through its renderer and feeds it the window's input; installs
/// the overlay debug console when `withConsole` (development builds). Call once after the
/// presentation is open; calling again does nothing more.
UiRenderer& ConnectUi(World& world, bool withConsole = true);

}  // namespace engine

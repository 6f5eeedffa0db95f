// Draws the world in the render phase: every active camera in depth order, with lights,
// shadows, fog, lines, particles and labels; takes screenshots; keeps the quality level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
namespace detail {
class FrameDrawer;
}

struct ScreenshotRequest {
  std::string path;
  /// Taken at the end of the first rendered frame whose number is at least this (0: the next).
  uint64_t frame = 0;
  /// Asks the world to quit once the file is written (or has failed).
  bool quitAfter = false;
};

/// A camera's texture for the interface to show: a GL texture name and its size.
struct CameraTexture {
  unsigned texture = 0;
  int width = 0;
  int height = 0;
};

/// Something drawn over the cameras into the same image each frame, before screenshots and
/// presenting (the interface, development overlays). Main thread, with the context current.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(World& world, int width, int height) = 0;
  /// Its GL objects go with the context.
  virtual void ReleaseOverlayGpu() {}
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int objects = 0;
};

/// Main thread only.
class Renderer : public System {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  int Order() const override { return 100; }
  void OnRender(World& world) override;
  /// The GL objects go with the context: call before the window closes.
  void ReleaseGpu();

  RenderSettings& Settings() { return settings; }
  /// Draws only the frames a screenshot is due in (an offscreen run that only wants pictures).
  bool drawOnlyScreenshots = false;

  int GetQualityLevel() const { return quality; }
  /// Clamped to the levels there are.
  void SetQualityLevel(int level);
  int QualityLevelCount() const { return static_cast<int>(levels.size()); }
  const QualityLevel& Level(int index) const { return levels.at(static_cast<size_t>(index)); }

  void RequestScreenshot(ScreenshotRequest request);
  bool ScreenshotPending() const { return !screenshots.empty(); }
  /// Paths written and failures so far ("path: why").
  const std::vector<std::string>& ScreenshotsWritten() const { return written; }
  const std::vector<std::string>& ScreenshotFailures() const { return failures; }

  /// The texture a render-to-texture camera drew into last frame; texture 0 before its first frame.
  CameraTexture TextureOf(const Camera& camera) const;
  const RenderStats& LastStats() const { return stats; }

  /// Overlays draw in ascending order after the cameras; the renderer does not own them.
  void AddOverlay(RenderOverlay* overlay, int order = 0);
  void RemoveOverlay(RenderOverlay* overlay);

 private:
  void TakeScreenshots(World& world, bool haveFrame);

  World& world;
  RenderSettings settings;
  std::vector<QualityLevel> levels;
  int quality;
  std::vector<ScreenshotRequest> screenshots;
  std::vector<std::string> written;
  std::vector<std::string> failures;
  RenderStats stats;
  std::unique_ptr<detail::FrameDrawer> drawer;
  bool drawerFailed = false;
  std::vector<std::pair<int, RenderOverlay*>> overlays;
};

}  // namespace engine

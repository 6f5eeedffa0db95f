// The render phase: draw when there is a GL context, then screenshots and presenting.
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/FrameDrawer.h"
#include "engine/window/WindowSystem.h"

namespace engine {

// Runs the end of a frame: draws the world through a FrameDrawer, lets the overlays paint on top,
// serves the screenshots that are due and presents. The drawer is made on the first drawn frame
// that has a GL context and dropped by ReleaseGpu, which has to run while that context exists.
// Screenshot requests wait in a queue until their frame number is reached, then end up in the
// written or the failed list. Quality starts at the last level, High, and the current level goes
// to the drawer with each frame drawn.
Renderer::Renderer(World& w) : world(w) {
  levels = {
      {"Low", 0, 0},
      {"Medium", 1024, 25},
      {"High", 2048, 40},
  };
  quality = static_cast<int>(levels.size()) - 1;
}

Renderer::~Renderer() = default;

void Renderer::ReleaseGpu() {
  for (auto& [order, overlay] : overlays) overlay->ReleaseOverlayGpu();
  drawer.reset();
}

void Renderer::AddOverlay(RenderOverlay* overlay, int order) {
  VEXA_ASSERT(overlay != nullptr, "AddOverlay needs an overlay");
  // Removing it first means that adding an overlay twice moves it to the new order instead of
  // drawing it twice.
  RemoveOverlay(overlay);
  overlays.emplace_back(order, overlay);
  // Stable, so overlays of equal order draw in the order they were added.
  std::stable_sort(overlays.begin(), overlays.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void Renderer::RemoveOverlay(RenderOverlay* overlay) {
  std::erase_if(overlays, [overlay](const auto& o) { return o.second == overlay; });
}

void Renderer::SetQualityLevel(int level) {
  // With three levels, 7 becomes 2 and -1 becomes 0.
  int clamped = std::clamp(level, 0, QualityLevelCount() - 1);
  if (clamped == quality) return;
  quality = clamped;
  log::Info("render", "quality level {} ({})", quality, levels[static_cast<size_t>(quality)].name);
}

void Renderer::RequestScreenshot(ScreenshotRequest request) {
  VEXA_ASSERT(!request.path.empty(), "a screenshot needs a file path");
  screenshots.push_back(std::move(request));
}

CameraTexture Renderer::TextureOf(const Camera& camera) const {
  return drawer ? drawer->TextureOf(camera) : CameraTexture{};
}

void Renderer::OnRender(World& w) {
  WindowSystem& window = w.GetSystem<WindowSystem>();
  bool drew = false;
  const uint64_t frame = w.Time().frameCount;
  const bool due = std::any_of(screenshots.begin(), screenshots.end(), [frame](const ScreenshotRequest& r) { return r.frame <= frame; });
  // Skips drawing and presenting alike; requests for later frames stay queued.
  if (drawOnlyScreenshots && !due) return;
  if (window.HasContext() && !drawerFailed) {
    if (!drawer) {
      drawer = std::make_unique<detail::FrameDrawer>();
      if (!drawer->Error().empty()) {
        log::Error("render", "cannot draw: {}", drawer->Error());
        drawer.reset();
        // Remembered so that the construction and its error message are not repeated every frame.
        drawerFailed = true;
      }
    }
    if (drawer) {
      const Screen& screen = window.GetScreen();
      stats = drawer->Draw(w, settings, levels[static_cast<size_t>(quality)], screen.width, screen.height,
                           window.IsOffscreen());
      for (auto& [order, overlay] : overlays) overlay->DrawOverlay(w, screen.width, screen.height);
      drew = true;
    }
  }
  // Read before Present, since the back buffer's content is undefined once it has been swapped.
  TakeScreenshots(w, drew);
  if (drew) window.Present();
}

void Renderer::TakeScreenshots(World& w, bool haveFrame) {
  if (screenshots.empty()) return;
  uint64_t frame = w.Time().frameCount;
  std::vector<ScreenshotRequest> later;
  std::vector<uint8_t> pixels;
  bool read = false;
  for (ScreenshotRequest& r : screenshots) {
    if (r.frame > frame) {
      later.push_back(std::move(r));
      continue;
    }
    std::string why;
    const Screen& screen = w.GetSystem<WindowSystem>().GetScreen();
    if (!haveFrame) {
      why = "nothing was drawn (no window and no offscreen context)";
    } else if (!read && !drawer->ReadScreen(screen.width, screen.height, w.GetSystem<WindowSystem>().IsOffscreen(), pixels)) {
      why = "the frame could not be read back";
    }
    // One read-back serves the other requests due in this frame; after a failed read the next
    // request tries again.
    read = read || why.empty();
    if (why.empty()) {
      // PNG rows go top first; GL's come bottom first.
      int stride = screen.width * 4;
      // With a height of 720, row 0 lands in row 719.
      std::vector<uint8_t> flipped(pixels.size());
      for (int y = 0; y < screen.height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * stride, stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>(screen.height - 1 - y) * stride);
      }
      // Drawing leaves varying alpha in the frame; forcing it opaque keeps the PNG from showing
      // see-through patches.
      for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
      std::filesystem::path target(r.path);
      // Written under a temporary name and then renamed, so a half-written picture does not appear
      // at the target path.
      std::filesystem::path tmp = target;
      tmp += ".tmp";
      std::error_code ec;
      if (stbi_write_png(tmp.string().c_str(), screen.width, screen.height, 4, flipped.data(), stride) == 0) {
        why = "cannot write " + tmp.string();
      } else {
        std::filesystem::rename(tmp, target, ec);
        if (ec) {
          why = "cannot replace " + target.string() + ": " + ec.message();
          // The rename error is already copied into why, so ec can be reused.
          std::filesystem::remove(tmp, ec);
        }
      }
    }
    if (why.empty()) {
      log::Info("render", "screenshot written to {}", r.path);
      written.push_back(r.path);
    } else {
      log::Error("render", "screenshot {} failed: {}", r.path, why);
      failures.push_back(r.path + ": " + why);
    }
    if (r.quitAfter && !w.QuitRequested()) w.RequestQuit();
  }
  // Handled requests leave the queue here, failed ones included, so a failure is not retried on
  // the next frame.
  screenshots = std::move(later);
}

}  // namespace engine

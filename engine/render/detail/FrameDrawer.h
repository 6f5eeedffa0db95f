// One frame's drawing with GL: gathers what is visible and draws it camera by camera.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/detail/GlDevice.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace engine::detail {

class FrameDrawer {
 public:
  FrameDrawer();
  ~FrameDrawer();
  const std::string& Error() const { return device.Error(); }

  /// Draws every camera; `offscreen` draws the screen into an own framebuffer.
  RenderStats Draw(World& world, const RenderSettings& settings, const QualityLevel& quality, int screenWidth,
                   int screenHeight, bool offscreen);
  /// The screen image just drawn, rows bottom first, RGBA.
  bool ReadScreen(int width, int height, bool offscreen, std::vector<uint8_t>& pixels);
  CameraTexture TextureOf(const Camera& camera) const;

 private:
  struct Lights;
  void DrawCamera(World& world, Camera& camera, const RenderSettings& settings, const Lights& lights,
                  RenderStats& stats);

  GlDevice device;
  RenderTarget screenTarget;
  std::map<uint64_t, RenderTarget> cameraTargets;
  Mat4 lightViewProj{1};
  bool shadowsOn = false;
  unsigned shadowMap = 0;
};

}  // namespace engine::detail

// Camera projection and screen conversions.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/window/WindowSystem.h"

namespace engine {

// A tagged camera wins at once, even one that renders to a texture; the untagged fallback is the
// first active camera that draws to the screen.
Camera* Camera::Main(World& world) {
  Camera* fallback = nullptr;
  for (Camera* c : world.CachedComponents<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetNode().CompareTag("MainCamera")) return c;
    if (fallback == nullptr && !c->renderToTexture) fallback = c;
  }
  return fallback;
}

int Camera::PixelWidth() const {
  return renderToTexture ? textureWidth : GetWorld().GetSystem<WindowSystem>().GetScreen().width;
}

int Camera::PixelHeight() const {
  return renderToTexture ? textureHeight : GetWorld().GetSystem<WindowSystem>().GetScreen().height;
}

float Camera::EffectiveAspect() const {
  if (aspect > 0) return aspect;
  int h = PixelHeight();
  // A target of zero height gives 1 rather than a division by zero.
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  // The engine looks down +z; GL's eye space looks down -z.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * GetNode().WorldToLocal();
}

Mat4 Camera::ProjectionMatrix() const {
  float a = EffectiveAspect();
  if (projection == Projection::Orthographic) {
    // With orthographicSize 5 and an aspect of 1.6 the view is 16 units wide and 10 high.
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), a, nearClip, farClip);
}

// The ray starts nearClip in front of the camera, not at its position. Subtracting two points on
// the same line of sight serves both projections: orthographic rays come out parallel, perspective
// ones fan out.
Ray Camera::ScreenPointToRay(const Vec2& screenPoint) const {
  Vec3 nearPoint = ScreenToWorldPoint(Vec3(screenPoint, nearClip));
  Vec3 farPoint = ScreenToWorldPoint(Vec3(screenPoint, nearClip + 1.0f));
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1);
  // Measured along forward rather than taken from clip depth, so it is negative behind the camera
  // and ScreenToWorldPoint can take it back as its z.
  float distance = glm::dot(world - GetNode().Position(), GetNode().Forward());
  // In perspective, w is zero for a point level with the camera, so the divide is skipped there.
  Vec3 ndc = std::abs(clip.w) > 1e-12f ? Vec3(clip) / clip.w : Vec3(clip);
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), distance};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // Pixels become -1 to 1: x = 600 on a target 800 wide gives 0.5.
  float nx = screen.x / static_cast<float>(PixelWidth()) * 2 - 1;
  float ny = screen.y / static_cast<float>(PixelHeight()) * 2 - 1;
  Mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  // Two points along the pixel's line of sight, then the one at the asked distance.
  Vec4 a = inverse * Vec4(nx, ny, -1, 1);
  Vec4 b = inverse * Vec4(nx, ny, 1, 1);
  Vec3 pa = Vec3(a) / a.w;
  Vec3 pb = Vec3(b) / b.w;
  Vec3 forward = GetNode().Forward();
  Vec3 origin = GetNode().Position();
  float da = glm::dot(pa - origin, forward);
  float db = glm::dot(pb - origin, forward);
  if (std::abs(db - da) < 1e-12f) return pa;
  // Distance along forward changes evenly between the two points, so with da = 0.1, db = 500 and z
  // = 10, t is 9.9 / 499.9, about 0.02.
  float t = (screen.z - da) / (db - da);
  return pa + (pb - pa) * t;
}

}  // namespace engine

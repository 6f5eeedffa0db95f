// A camera: perspective or orthographic projection, depth order, an optional texture target,
// and the conversions between screen points, rays and world points.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

struct Ray {
  Vec3 origin{0};
  /// Unit length.
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class Projection { Perspective = 0, Orthographic = 1 };
enum class ClearMode { Color = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
 public:
  Projection projection = Projection::Perspective;
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  /// Half the view's height in world units (orthographic).
  float orthographicSize = 5;
  /// Width over height; 0 follows the target's shape.
  float aspect = 0;
  float nearClip = 0.1f;
  float farClip = 500;
  /// Lower depths draw first; higher ones draw over them.
  float depth = 0;
  ClearMode clear = ClearMode::Color;
  Color background{0.19f, 0.3f, 0.47f, 1};
  /// The node layers it draws; a node on a layer outside it is not drawn.
  LayerMask cullingMask = LayerMask::Everything();
  /// Draws into its own texture of this size instead of the screen (interface previews).
  bool renderToTexture = false;
  int textureWidth = 512;
  int textureHeight = 512;

  /// The camera the game means by "the camera": the first active one tagged "MainCamera",
  /// else the first active screen camera; null when there is none.
  static Camera* Main(World& world);

  /// Target size in pixels: the texture's, or the screen's.
  int PixelWidth() const;
  int PixelHeight() const;
  float EffectiveAspect() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  /// A ray from the camera through a screen point (pixels, origin bottom left).
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  /// Pixels (origin bottom left) and, in z, the distance in front of the camera along its forward.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// The world point at screen (x, y) that lies z units in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
};

}  // namespace engine

// The free-look orbit camera: around its follow target at a yaw of `xAxis` degrees, and up or
// down across three rings with `yAxis` (0 bottom, 0.5 middle, 1 top), looking at its look-at
// target, pulled in front of obstacles but never nearer than `minDistance`.
#pragma once

#include <functional>
#include <optional>

#include "engine/camera/VirtualCamera.h"

namespace engine {

/// Casts a sphere of `radius` from `origin` along the unit `direction` up to `maxDistance`;
/// returns the distance travelled before the first hit, or nothing. The physics library
/// provides it; the rig does not depend on physics.
using SphereCastFn =
    std::function<std::optional<float>(const Vec3& origin, const Vec3& direction, float radius, float maxDistance)>;

class FreeLookCamera : public VirtualCamera {
 public:
  Handle<Node> follow;
  /// Aimed at; the follow target when unset.
  Handle<Node> lookAt;
  /// Degrees around the target; 0 stands behind it (on its -z side) looking along +z.
  float xAxis = 0;
  /// 0..1 from the bottom ring through the middle one to the top one.
  float yAxis = 0.5f;
  float topHeight = 4.5f;
  float topRadius = 1.75f;
  float middleHeight = 2.5f;
  float middleRadius = 4.0f;
  float bottomHeight = 0.4f;
  float bottomRadius = 1.3f;
  /// The camera never comes nearer the look-at point than this, obstacles or not.
  float minDistance = 1.0f;
  float collisionRadius = 0.2f;

  void SetObstacleCheck(SphereCastFn cast) { obstacleCheck = std::move(cast); }
  /// Height and radius of the orbit at a vertical value.
  void Ring(float y, float& height, float& radius) const;
  CameraPose ComputePose(float dt) override;
  /// Wraps xAxis into (-180, 180] and clamps yAxis to 0..1; ComputePose does it too.
  void NormaliseAxes();

 private:
  SphereCastFn obstacleCheck;
};

}  // namespace engine

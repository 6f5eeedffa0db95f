// Orbit placement and obstacle avoidance.
#include "engine/camera/FreeLookCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns two axis values into an orbit position around the follow target, then shortens the line
// from the look-at point to that position when something blocks it. The axes are normalised in
// place first, so other code reads the wrapped values afterwards. The optional obstacle check only
// changes the distance, not the direction.
void FreeLookCamera::NormaliseAxes() {
  if (!std::isfinite(xAxis)) xAxis = 0;
  if (!std::isfinite(yAxis)) yAxis = 0.5f;
  xAxis = std::fmod(xAxis, 360.0f);
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
  // -10, and -180 becomes 180.
  if (xAxis > 180.0f) xAxis -= 360.0f;
  if (xAxis <= -180.0f) xAxis += 360.0f;
  yAxis = std::clamp(yAxis, 0.0f, 1.0f);
}

void FreeLookCamera::Ring(float y, float& height, float& radius) const {
  y = std::clamp(y, 0.0f, 1.0f);
  // Each half of the range blends two rings. With the default sizes, y 0.25 gives t 0.5, height
  // 1.45 and radius 2.65.
  if (y <= 0.5f) {
    float t = y / 0.5f;
    height = bottomHeight + (middleHeight - bottomHeight) * t;
    radius = bottomRadius + (middleRadius - bottomRadius) * t;
  } else {
    float t = (y - 0.5f) / 0.5f;
    height = middleHeight + (topHeight - middleHeight) * t;
    radius = middleRadius + (topRadius - middleRadius) * t;
  }
}

CameraPose FreeLookCamera::ComputePose(float) {
  NormaliseAxes();
  Node* f = follow.Get();
  Node* l = lookAt.Get();
  if (f == nullptr) return {GetNode().Position(), GetNode().Rotation()};
  if (l == nullptr) l = f;
  float height = 0;
  float radius = 0;
  Ring(yAxis, height, radius);
  float yaw = glm::radians(xAxis);
  Vec3 behind(-std::sin(yaw) * radius, height, -std::cos(yaw) * radius);
  Vec3 desired = f->Position() + behind;
  Vec3 aim = l->Position();

  Vec3 offset = desired - aim;
  float distance = glm::length(offset);
  // When the orbit point falls on the look-at point there is no direction to normalise; this one
  // lets the minimum distance still apply.
  Vec3 direction = distance > 1e-6f ? offset / distance : Vec3(0, 0, -1);
  if (obstacleCheck && distance > 1e-6f) {
    if (std::optional<float> hit = obstacleCheck(aim, direction, collisionRadius, distance); hit && *hit < distance) {
      distance = std::max(*hit, 0.0f);
    }
  }
  // Applied after the obstacle test so that the minimum wins: a hit at 0.3 with a minimum of 1
  // gives 1.
  distance = std::max(distance, minDistance);
  Vec3 position = aim + direction * distance;
  Vec3 look = aim - position;
  // Looking straight down or up still keeps the orbit's yaw.
  Quat rotation = glm::length(Vec3(look.x, 0, look.z)) > 1e-5f ? LookRotation(look)
                                                                : Quat(glm::angleAxis(yaw, kUp)) *
                                                                      glm::angleAxis(glm::radians(look.y < 0 ? 90.0f : -90.0f), kRight);
  return {position, rotation};
}

}  // namespace engine

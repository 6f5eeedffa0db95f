// Vector maths used across the engine: GLM types under short names.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees (each 0..360) of a rotation, the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

}  // namespace engine

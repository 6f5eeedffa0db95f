// Node transforms: local pose, cached world matrix, conversions between spaces.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Node.h"

namespace engine {
namespace {
// Stores each node's pose relative to its parent and derives world values on demand. A setter
// writes the local fields and marks the node and its descendants dirty; the next LocalToWorld call
// rebuilds the cached matrix, refreshing dirty ancestors on the way. World setters first convert
// into the parent's space and then take the same route. The counter is shared by all nodes, so
// each change gets a new pose version.
uint64_t nextPoseVersion = 1;

float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to 360 after the addition, so values this close
  // to a full turn become 0; -90 simply becomes 270.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}
}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  return glm::normalize(glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward));
}

Vec3 EulerFromQuat(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis, so
    // yaw takes both and roll is 0: (90, 50, 20) comes back as (90, 30, 0), the same rotation.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Node::MarkWorldDirty() {
  worldDirty = true;
  poseVersion = ++nextPoseVersion;
  // Runs even when the node is already dirty, because each change must give descendants a new
  // version too.
  for (auto& child : children) child->MarkWorldDirty();
}

uint64_t Node::PoseVersion() const { return poseVersion; }

void Node::UpdateWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
               glm::scale(Mat4(1.0f), localScale);
  worldMatrix = parent != nullptr ? parent->LocalToWorld() * local : local;
  worldDirty = false;
}

const Mat4& Node::LocalToWorld() const {
  if (worldDirty) UpdateWorldMatrix();
  return worldMatrix;
}

// Inverted on each call, not cached; a zero scale on the node or an ancestor leaves the matrix
// without an inverse.
Mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Node::SetLocalPosition(const Vec3& value) {
  localPosition = value;
  MarkWorldDirty();
}

void Node::SetLocalRotation(const Quat& value) {
  localRotation = glm::normalize(value);
  MarkWorldDirty();
}

void Node::SetLocalScale(const Vec3& value) {
  localScale = value;
  MarkWorldDirty();
}

void Node::SetLocalPose(const Vec3& position, const Quat& rotation) {
  localPosition = position;
  localRotation = glm::normalize(rotation);
  MarkWorldDirty();
}

Vec3 Node::Position() const { return Vec3(LocalToWorld()[3]); }

void Node::SetPosition(const Vec3& value) {
  localPosition = parent != nullptr ? parent->InverseTransformPoint(value) : value;
  MarkWorldDirty();
}

// Built from quaternions alone, so scale in the chain does not distort it.
Quat Node::Rotation() const { return parent != nullptr ? parent->Rotation() * localRotation : localRotation; }

void Node::SetRotation(const Quat& value) {
  localRotation = glm::normalize(parent != nullptr ? glm::inverse(parent->Rotation()) * value : value);
  MarkWorldDirty();
}

void Node::SetPose(const Vec3& position, const Quat& rotation) {
  if (parent != nullptr) {
    localPosition = parent->InverseTransformPoint(position);
    localRotation = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
  } else {
    localPosition = position;
    localRotation = glm::normalize(rotation);
  }
  MarkWorldDirty();
}

Vec3 Node::WorldScale() const { return parent != nullptr ? parent->WorldScale() * localScale : localScale; }

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

Vec3 Node::TransformDirection(const Vec3& local) const { return Rotation() * local; }

Vec3 Node::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

void Node::Translate(const Vec3& delta, bool inWorldSpace) {
  SetPosition(Position() + (inWorldSpace ? delta : Rotation() * delta));
}

void Node::Rotate(const Vec3& degrees, bool inWorldSpace) {
  const Quat q = QuatFromEuler(degrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about world axes, on the right about the node's own.
    SetRotation(q * Rotation());
  } else {
    SetLocalRotation(localRotation * q);
  }
}

void Node::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - Position();
  // A target at the node's own position gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

}  // namespace engine

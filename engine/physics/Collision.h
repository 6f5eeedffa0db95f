// What a contact callback is told: the other collider, its body, and where the two touch.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0.0f};
  /// Points away from the other collider, towards the one receiving the callback.
  Vec3 normal{0.0f};
  /// Negative while the shapes interpenetrate.
  float separation = 0;
};

/// Valid only during the callback that receives it.
struct Collision {
  /// The other collider and its body (null for a collider without one).
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// The collider of the receiving side.
  Collider* thisCollider = nullptr;
  /// Empty in OnContactEnd.
  std::vector<ContactPoint> contacts;
  /// The other side's velocity minus the receiving side's, after the step.
  Vec3 relativeVelocity{0.0f};
  /// Total impulse the solver applied on the receiving side this step.
  Vec3 impulse{0.0f};

  /// The other side's node: its body's node when it has one, else its collider's node.
  Node& GetNode() const;
};

}  // namespace engine

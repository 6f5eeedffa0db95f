// Base of the collision shapes on a node: centre, trigger flag, own layer, and the body it belongs to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderRecord;
class BulletScene;
}  // namespace detail

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

/// The size of a shape in the collider's own space, before the node's scale.
struct ShapeParams {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  /// Capsule axis: 0 x, 1 y, 2 z.
  int axis = 1;
  /// Mesh colliders: bumped whenever the mesh changes.
  uint64_t meshRevision = 0;
  bool operator==(const ShapeParams&) const = default;
};

class Collider : public Component {
 public:
  /// Offset of the shape from the node's origin, in the node's space.
  Vec3 center{0.0f};
  /// A trigger reports overlaps and never pushes anything.
  bool isTrigger = false;
  /// The collider's own layer; -1 uses the node's layer.
  int layer = -1;
  float friction = 0.6f;
  float bounciness = 0.0f;

  virtual ShapeParams Shape() const = 0;

  /// The layer the collider filters with now.
  int EffectiveLayer() const;
  /// The body that moves this collider (on its node or the nearest ancestor), or null for a static one.
  /// Mesh colliders never have one.
  Rigidbody* AttachedRigidbody() const;
  /// True while the collider takes part in the simulation and in queries.
  bool IsInSimulation() const { return record != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend struct detail::ColliderRecord;
  friend class detail::BulletScene;
  friend class PhysicsWorld;
  detail::ColliderRecord* record = nullptr;
};

}  // namespace engine

// Bullet shapes for our collider kinds, and point-inside tests for the query rules.
#pragma once

#include <memory>

#include "engine/physics/detail/BulletScene.h"

namespace engine::detail {

/// The shape for a collider as `key` describes it, or null when there is nothing to collide with
/// (a mesh without triangles). Mesh triangles are copied into `rec`.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const ColliderKey& key, ColliderRecord& rec);

/// Where the collider is in the world now, as the simulation sees it.
btTransform SimulatedPose(const ColliderRecord& rec);

/// True when `point` lies strictly inside the collider's convex shape (never for meshes).
bool ContainsPoint(const ColliderRecord& rec, const btVector3& point);

}  // namespace engine::detail

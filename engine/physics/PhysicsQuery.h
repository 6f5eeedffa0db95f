// Query options and results: what a ray or sphere may hit, and what it hit.
#pragma once

#include <cstddef>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;

struct QueryFilter {
  LayerMask mask = LayerMask::Everything();
  /// Triggers are ignored unless asked for.
  bool includeTriggers = false;
  /// Colliders that this body moves are skipped (a unit probing past its own shapes).
  const Rigidbody* skipBody = nullptr;
  /// Most results an all-hits query or an overlap returns; the nearest are kept.
  size_t maxHits = std::numeric_limits<size_t>::max();
};

struct RaycastHit {
  Vec3 point{0.0f};
  /// Surface normal at the hit; for shapes a sweep starts inside, the reverse of the sweep direction.
  Vec3 normal{0.0f};
  /// Along the query's direction from its origin; 0 for shapes a sweep starts inside.
  float distance = 0;
  Handle<Collider> collider;

  Collider* GetCollider() const { return collider.Get(); }
  /// The hit collider's body, or null.
  Rigidbody* GetRigidbody() const;
  explicit operator bool() const { return collider.Get() != nullptr; }
};

}  // namespace engine

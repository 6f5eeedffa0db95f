// The world's physics: steps the simulation once per fixed step, reports contacts, answers queries.
//
//   auto& physics = world.GetSystem<PhysicsWorld>();
//   RaycastHit hit;
//   if (physics.Raycast(origin, kForward, 10, hit, {LayerMask::FromNames({"Ground"})})) ...
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsQuery.h"

namespace engine {

class Collider;
class Rigidbody;
class World;
namespace detail {
class BulletScene;
}

/// Main thread only, like every scene object.
class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  int Order() const override { return -100; }
  /// Takes in node moves and setting changes made since the last step, so this frame's queries see them.
  void OnInput(World& world) override;
  /// One simulation step of the world's fixed step, then the contact callbacks of that step.
  void OnFixedStep(World& world) override;

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  // Queries. Directions need not be normalised; distances are along the normalised direction.
  // Colliders and bodies that come, go or move in the tree are seen at once; node moves and
  // changed settings are taken in at the start of each frame and each step, or by SyncTransforms().
  /// Closest hit of a ray; a ray does not hit a collider it starts inside.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               const QueryFilter& filter = {});
  /// Every hit of a ray, nearest first (ties by collider id).
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const QueryFilter& filter = {});
  /// Closest hit of a moving sphere; shapes it overlaps at the start are not hit. A zero-length
  /// sweep acts as an overlap and reports the nearest overlapping collider at distance 0.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                  const QueryFilter& filter = {});
  /// Every hit of a moving sphere, including the shapes it overlaps at the start (distance 0).
  std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                        const QueryFilter& filter = {});
  /// Colliders a sphere overlaps (touching is not overlapping), nearest first, at most filter.maxHits.
  /// The pointers are for this frame; keep a Handle<Collider> beyond it.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {});
  bool CheckSphere(const Vec3& center, float radius, const QueryFilter& filter = {});

  /// Takes in node moves and changed settings now, for a query that must see them this frame.
  void SyncTransforms();

  // Called by colliders and bodies as they enter and leave the simulation.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

 private:
  World& world;
  std::unique_ptr<detail::BulletScene> scene;
};

}  // namespace engine

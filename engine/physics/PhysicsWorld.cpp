// The physics system: the frame loop's step and the query entry points.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/detail/BulletScene.h"

namespace engine {

// Passes the frame loop's calls and the queries on to one BulletScene. OnInput takes in node
// changes, and OnFixedStep runs a step and then reports its contacts. Each query first lets the
// scene catch up with tree changes, then asks it for hits. Bodies enter and leave through Add and
// Remove, which Rigidbody calls as it is activated and deactivated.
PhysicsWorld::PhysicsWorld(World& w) : world(w), scene(std::make_unique<detail::BulletScene>(w)) {}

// Defined here because the header only declares BulletScene, and unique_ptr needs the full type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(World& w) {
  scene->Step(static_cast<float>(w.Time().fixedDeltaTime));
  // Must follow the step: it reads the contact points and trigger overlaps the step left behind.
  scene->ReportContacts();
}

void PhysicsWorld::OnInput(World&) { scene->SyncAll(); }

Vec3 PhysicsWorld::Gravity() const { return detail::FromBt(scene->Dynamics().getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  scene->Dynamics().setGravity(detail::ToBt(gravity));
  // Bodies opt out of Bullet's world gravity, so the new value has to be handed to each of them.
  scene->RefreshGravity();
}

void PhysicsWorld::SyncTransforms() { scene->SyncAll(); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
  scene->SyncIfTreeChanged();
  auto hits = scene->Ray(origin, direction, maxDistance, filter, true);
  // A miss clears the caller's hit, so no earlier result lingers in it.
  hit = hits.empty() ? RaycastHit{} : hits.front();
  return !hits.empty();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
  scene->SyncIfTreeChanged();
  return scene->Ray(origin, direction, maxDistance, filter, false);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
  scene->SyncIfTreeChanged();
  auto hits = scene->SphereSweep(origin, radius, direction, maxDistance, filter, true);
  hit = hits.empty() ? RaycastHit{} : hits.front();
  return !hits.empty();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, const QueryFilter& filter) {
  scene->SyncIfTreeChanged();
  return scene->SphereSweep(origin, radius, direction, maxDistance, filter, false);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  scene->SyncIfTreeChanged();
  std::vector<Collider*> out;
  for (auto& [rec, hit] : scene->SphereOverlaps(center, radius, filter)) out.push_back(rec->collider);
  return out;
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  // One overlap settles the answer, so the caller's own maxHits is replaced.
  QueryFilter one = filter;
  one.maxHits = 1;
  return !OverlapSphere(center, radius, one).empty();
}

void PhysicsWorld::Add(Collider& collider) { scene->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { scene->RemoveCollider(collider); }
void PhysicsWorld::Add(Rigidbody& body) { scene->AddBody(body); }
void PhysicsWorld::Remove(Rigidbody& body) { scene->RemoveBody(body); }

}  // namespace engine

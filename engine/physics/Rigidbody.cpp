// Rigidbody: velocity, forces and sleep, read from and written to the simulation when it has the body.
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletScene.h"

namespace engine {
namespace {
// Gives game code one view of a body whether or not Bullet currently holds it. Getters prefer the
// live btRigidBody and fall back to the component's fields, while setters store the field and also
// push to Bullet for non-kinematic bodies. Forces and torques are only summed here;
// BulletScene::ApplyPendingForces turns the sums into velocity and clears them.
btRigidBody* Simulated(detail::BodyRecord* record) { return record != nullptr ? record->rb.get() : nullptr; }
}  // namespace

Vec3 Rigidbody::Velocity() const {
  if (btRigidBody* rb = Simulated(record)) return detail::FromBt(rb->getLinearVelocity());
  return velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity = v;
  if (btRigidBody* rb = Simulated(record); rb != nullptr && !isKinematic) {
    // The linear factor zeroes frozen axes: (3, 2, 0) with FreezePositionY becomes (3, 0, 0). The
    // stored field keeps the full vector.
    rb->setLinearVelocity(detail::ToBt(v) * rb->getLinearFactor());
    // A zero velocity does not wake a sleeping body.
    if (v != Vec3(0.0f)) rb->activate(true);
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  if (btRigidBody* rb = Simulated(record)) return detail::FromBt(rb->getAngularVelocity());
  return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
  angularVelocity = v;
  if (btRigidBody* rb = Simulated(record); rb != nullptr && !isKinematic) {
    rb->setAngularVelocity(detail::ToBt(v) * rb->getAngularFactor());
    if (v != Vec3(0.0f)) rb->activate(true);
  }
}

// Sums per mode because mass and step length are applied later, when the step consumes them.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  hasPending = true;
  switch (mode) {
    case ForceMode::Force:
      pendingForce += force;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration += force;
      break;
    case ForceMode::Impulse:
      pendingImpulse += force;
      break;
    case ForceMode::VelocityChange:
      pendingVelocityChange += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  hasPending = true;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque += torque;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      pendingAngularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pendingAngularVelocityChange += torque;
      break;
  }
}

// Moves only the node; BulletScene::SyncBodyPose notices the changed pose version and places the
// Bullet body there.
void Rigidbody::MovePose(const Vec3& position, const Quat& rotation) { GetNode().SetPose(position, rotation); }
void Rigidbody::MovePosition(const Vec3& position) { GetNode().SetPosition(position); }
void Rigidbody::MoveRotation(const Quat& rotation) { GetNode().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
  if (btRigidBody* rb = Simulated(record); rb != nullptr && record->inWorld) {
    return rb->getActivationState() == ISLAND_SLEEPING;
  }
  return sleepRequested;
}

void Rigidbody::Sleep() {
  velocity = angularVelocity = Vec3(0.0f);
  btRigidBody* rb = Simulated(record);
  if (rb == nullptr || !record->inWorld) {
    // Remembered until AddBodyToWorld, which starts the body asleep and clears the request.
    sleepRequested = true;
    return;
  }
  // Kinematic bodies are held in DISABLE_DEACTIVATION, which forcing a sleep state would
  // overwrite.
  if (isKinematic) return;
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // Also cancels a Sleep() made before the body entered the world.
  sleepRequested = false;
  if (btRigidBody* rb = Simulated(record); rb != nullptr && !isKinematic) rb->activate(true);
}

void Rigidbody::OnActivate() { GetWorld().GetSystem<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDeactivate() {
  // Uses FindSystem and a null check, so deactivating works in a world that has no PhysicsWorld.
  if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine

// Bodies in Bullet: settings, the compound of their colliders, poses, forces and gravity.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/detail/BulletScene.h"
#include "engine/physics/detail/BulletShapes.h"

namespace engine::detail {
namespace {
// Mirrors each Rigidbody component into a btRigidBody and keeps the two in step. ApplySettings
// creates the Bullet body or notes changed settings and marks the compound dirty; RebuildCompound
// then derives shape, mass and constraints from that applied copy and puts the body back in the
// world. Between rebuilds, SyncBodyPose carries node moves over and ApplyPendingForces turns the
// component's accumulated forces into velocity. ApplySettings has to run first, since the others
// use the body it creates.
btVector3 Factors(uint32_t constraints, uint32_t firstBit) {
  return {(constraints & firstBit) ? 0.0f : 1.0f, (constraints & (firstBit << 1)) ? 0.0f : 1.0f,
          (constraints & (firstBit << 2)) ? 0.0f : 1.0f};
}
}  // namespace

void BulletScene::ApplySettings(BodyRecord& body) {
  const BodySettings& s = body.body->Settings();
  if (body.rb == nullptr) {
    body.compound = std::make_unique<btCompoundShape>();
    // Mass 0 is provisional, as RebuildCompound sets the real one. There is no motion state, so
    // poses are written straight to the body.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.compound.get());
    body.rb = std::make_unique<btRigidBody>(info);
    // Bullet keeps this raw pointer, so the record must not move in memory while the body exists.
    body.rb->setUserPointer(&body.tag);
    const Node& n = body.body->GetNode();
    const btTransform pose(ToBt(n.Rotation()), ToBt(n.Position()));
    body.rb->setWorldTransform(pose);
    body.rb->setInterpolationWorldTransform(pose);
    // Marks the node's present pose as taken in, so SyncBodyPose does not treat it as a move.
    body.poseVersion = n.PoseVersion();
    body.rb->setLinearVelocity(ToBt(body.body->velocity));
    body.rb->setAngularVelocity(ToBt(body.body->angularVelocity));
  } else if (body.hasApplied && s == body.applied) {
    // Unchanged settings skip the costly rebuild.
    return;
  }
  body.applied = s;
  body.hasApplied = true;
  body.compoundDirty = true;
}

void BulletScene::RebuildCompound(BodyRecord& body) {
  // The body leaves the world while its shape, mass and flags change, because Bullet's broadphase
  // entry and cached contacts belong to the old ones.
  RemoveBodyFromWorld(body);
  const BodySettings& s = body.applied;
  const Node& bodyNode = body.body->GetNode();
  const btTransform bodyPose(ToBt(bodyNode.Rotation()), ToBt(bodyNode.Position()));
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
  body.tag.layers = 0;
  body.tag.collidesWith = 0;
  for (ColliderRecord* rec : body.solids) {
    if (rec->shape == nullptr) rec->shape = MakeShape(*rec->collider, rec->built, *rec);
    if (rec->shape == nullptr) continue;
    rec->shape->setUserPointer(rec);
    // Collider pose relative to the body: without rotation, a body at x = 10 and a collider at x =
    // 12 give an offset of 2.
    rec->localPose = bodyPose.inverse() * ColliderWorldPose(*rec->collider);
    compound->addChildShape(rec->localPose, rec->shape.get());
    // The tag holds the union over all colliders: layers 1 and 3 give binary 1010.
    body.tag.layers |= 1u << rec->layer;
    body.tag.collidesWith |= LayerTable::Global().CollisionMask(rec->layer);
  }
  body.compound = std::move(compound);
  // A body of one centred shape collides as that shape: the compound path costs more per pair.
  const bool single = body.compound->getNumChildShapes() == 1 &&
                      SamePose(body.compound->getChildTransform(0), btTransform::getIdentity());
  body.rb->setCollisionShape(single ? body.compound->getChildShape(0) : body.compound.get());

  btRigidBody& rb = *body.rb;
  // Stops Bullet from giving the body the world's gravity, so useGravity can be decided per body.
  int flags = rb.getFlags() | BT_DISABLE_WORLD_GRAVITY;
  rb.setFlags(flags);
  if (s.isKinematic) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet treats mass 0 as static, so a zero or negative mass is raised to a tiny positive one.
    const float mass = std::max(s.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (body.solids.size() == 1 && body.compound->getNumChildShapes() == 1 &&
        SamePose(body.compound->getChildTransform(0), btTransform::getIdentity())) {
      // The shape's own formula is exact, while a compound is approximated by its bounding box. A
      // sphere of mass 2 and radius 0.5 gets 0.4 * 2 * 0.25 = 0.2 per axis.
      body.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
    } else if (body.compound->getNumChildShapes() > 0) {
      body.compound->calculateLocalInertia(mass, inertia);
    }
    // Written as a negation so NaN is caught too. It also covers a body without shapes, whose
    // inertia is still zero: mass 2 then gets 0.2 per axis.
    if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0))
      inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    rb.setMassProps(mass, inertia);
  }
  // setMassProps changes only the local inertia; ApplyPendingForces reads the world-space inverse.
  rb.updateInertiaTensor();
  // Bullet's damping follows a different formula from the drag described in BodySettings, so it
  // stays off.
  rb.setDamping(0, 0);
  // A factor of 0 freezes an axis. FreezePositionY with FreezeRotationX is 2 + 8 = 10, giving
  // linear (1, 0, 1) and angular (0, 1, 1).
  rb.setLinearFactor(Factors(s.constraints, BodyConstraint::FreezePositionX));
  rb.setAngularFactor(Factors(s.constraints, BodyConstraint::FreezeRotationX));
  rb.setSleepingThresholds(s.sleepThreshold, s.sleepThreshold);
  if (!body.solids.empty()) {
    // Bullet holds one friction and restitution per body, so the first collider's values stand for
    // all.
    rb.setFriction(body.solids.front()->built.friction);
    rb.setRestitution(body.solids.front()->built.bounciness);
  }
  AddBodyToWorld(body);
  body.compoundDirty = false;
}

void BulletScene::AddBodyToWorld(BodyRecord& body) {
  if (body.inWorld) return;
  btRigidBody& rb = *body.rb;
  const bool kinematic = body.applied.isKinematic;
  dynamics->addRigidBody(&rb, kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
  rb.setGravity(body.applied.useGravity && !kinematic ? dynamics->getGravity() : btVector3(0, 0, 0));
  if (kinematic) {
    // A kinematic body has zero velocity here and would otherwise be put to sleep.
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.body->sleepRequested) {
    rb.forceActivationState(ISLAND_SLEEPING);
  } else {
    // Forced because plain setActivationState cannot leave DISABLE_DEACTIVATION, the state of a
    // body that was kinematic until now.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
  body.body->sleepRequested = false;
  body.inWorld = true;
}

void BulletScene::RemoveBodyFromWorld(BodyRecord& body) {
  if (!body.inWorld) return;
  dynamics->removeRigidBody(body.rb.get());
  body.inWorld = false;
}

void BulletScene::SyncBodyPose(BodyRecord& body) {
  const Node& n = body.body->GetNode();
  const uint64_t version = n.PoseVersion();
  // Only a changed node pose is pushed, so the simulated pose is not overwritten on every sync.
  if (version == body.poseVersion) return;
  body.poseVersion = version;
  btRigidBody& rb = *body.rb;
  const btTransform pose(ToBt(n.Rotation()), ToBt(n.Position()));
  rb.setWorldTransform(pose);
  // Same interpolation pose: a kinematic body moved by its node gets no velocity, so it does not
  // drag what rests on it.
  rb.setInterpolationWorldTransform(pose);
  if (body.applied.isKinematic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  } else {
    // A moved dynamic body keeps its velocity but must wake to respond to its new surroundings.
    rb.activate(true);
  }
  if (body.inWorld) {
    // Refreshes the broadphase box at once, so queries before the next step find the body at its
    // new place.
    dynamics->updateSingleAabb(&rb);
    WakeAround(rb);
  }
}

void BulletScene::ApplyPendingForces(BodyRecord& body, float dt) {
  Rigidbody& b = *body.body;
  if (!b.hasPending) return;
  btRigidBody& rb = *body.rb;
  if (!body.applied.isKinematic && body.inWorld) {
    const float invMass = rb.getInvMass();
    // With mass 2 and dt 0.02, a value of 10 adds 0.1 as force, 0.2 as acceleration, 5 as impulse
    // and 10 as velocity change.
    const Vec3 dv = b.pendingForce * (invMass * dt) + b.pendingAcceleration * dt + b.pendingImpulse * invMass +
                    b.pendingVelocityChange;
    const btMatrix3x3& invInertia = rb.getInvInertiaTensorWorld();
    const btVector3 dw = invInertia * ToBt(b.pendingTorque * dt) + ToBt(b.pendingAngularAcceleration * dt) +
                         invInertia * ToBt(b.pendingAngularImpulse) + ToBt(b.pendingAngularVelocityChange);
    // Contributions that cancel out leave a sleeping body asleep.
    if (dv != Vec3(0.0f) || !dw.isZero()) {
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv) * rb.getLinearFactor());
      rb.setAngularVelocity(rb.getAngularVelocity() + dw * rb.getAngularFactor());
      rb.activate(true);
    }
  }
  // Cleared even when nothing was applied, so forces on a kinematic body are dropped and not saved
  // for later.
  b.pendingForce = b.pendingAcceleration = b.pendingImpulse = b.pendingVelocityChange = Vec3(0.0f);
  b.pendingTorque = b.pendingAngularAcceleration = b.pendingAngularImpulse = b.pendingAngularVelocityChange =
      Vec3(0.0f);
  b.hasPending = false;
}

// Each body holds its own gravity, so a change to the world's must be copied to all of them.
// Bodies outside the world are skipped because AddBodyToWorld sets theirs on entry.
void BulletScene::RefreshGravity() {
  for (auto& body : bodies) {
    if (body->rb == nullptr || !body->inWorld) continue;
    const bool pulled = body->applied.useGravity && !body->applied.isKinematic;
    body->rb->setGravity(pulled ? dynamics->getGravity() : btVector3(0, 0, 0));
    // Sleeping bodies would otherwise ignore the new gravity until something touched them.
    body->rb->activate(true);
  }
}

}  // namespace engine::detail

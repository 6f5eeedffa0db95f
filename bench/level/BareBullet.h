// The floor of the level's physics: the colliders and bodies a world simulates at one moment,
// copied into Bullet used directly (the same shapes, poses, layers, masses, kinematic switches,
// gravity, sleep thresholds and friction; triggers as overlap-only objects), stepped bare.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Rigidbody.h"

namespace bench_level {

// Rebuilds the simulated colliders of an engine world as a plain Bullet world and steps that copy.
// The constructor groups solid colliders by their simulated rigidbody, and each group becomes one
// rigid body; other colliders become objects of their own. Each object carries a Tag with its body
// and layer bits, which the pair filter reads to decide who may meet. Bullet holds only raw
// pointers to shapes, tags and objects, so this class owns them and detaches the objects before
// they are freed. The copy is made once, and later changes in the engine world do not reach it.
class BareBullet {
 public:
  /// Copies every collider `world` simulates now. Mesh colliders are left out and counted.
  explicit BareBullet(engine::World& world)
      : dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
    // The callbacks are set before anything is added, because Bullet starts forming pairs as soon
    // as an object enters the broadphase.
    dispatcher.setNearCallback(&SkipTriggers);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Without this callback Bullet would not maintain the overlap lists of ghost objects.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    std::map<engine::Rigidbody*, std::vector<engine::Collider*>> solidsOf;
    for (engine::Collider* c : world.FindComponents<engine::Collider>()) {
      if (!c->IsInSimulation()) continue;
      const engine::ShapeParams shape = c->Shape();
      if (shape.kind == engine::ShapeKind::Mesh) {
        ++meshesLeftOut;
        continue;
      }
      engine::Rigidbody* body = c->AttachedRigidbody();
      // Triggers always get their own object, even on a body, and so do solids whose body is
      // missing or not simulated; those solids become static.
      if (body != nullptr && body->IsInSimulation() && !c->isTrigger) {
        solidsOf[body].push_back(c);
      } else {
        AddOwnObject(*c);
      }
    }
    for (auto& [body, solids] : solidsOf) AddBody(*body, solids);
  }

  ~BareBullet() {
    // The owning vectors are declared after dynamics and so are destroyed before it. Objects left
    // in the world would leave its destructor working on freed memory.
    for (auto& b : bodies) dynamics.removeRigidBody(b.rb.get());
    for (auto& o : objects) dynamics.removeCollisionObject(o.get());
  }

  // Bullet keeps addresses of this object's own members, which a copy would not carry over
  // correctly.
  BareBullet(const BareBullet&) = delete;
  BareBullet& operator=(const BareBullet&) = delete;

  /// One step of `dt`, then what a game reads back: each moving body's pose, its drag applied.
  void Step(float dt) {
    // With a maximum of zero substeps Bullet advances by exactly dt in one step instead of cutting
    // it into fixed pieces.
    dynamics.stepSimulation(dt, 0, dt);
    for (Body& b : bodies) {
      btRigidBody& rb = *b.rb;
      // Kinematic and sleeping bodies keep their last pose and skip the drag.
      if (b.kinematic || !rb.isActive()) continue;
      // Dividing, rather than subtracting a share, keeps a positive drag from reversing the motion
      // however large dt is. Drag 0.5 with dt 0.02 divides by 1.01, so a speed of 10 becomes about
      // 9.90.
      rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + b.drag * dt));
      rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b.angularDrag * dt));
      b.pose = rb.getWorldTransform();
    }
  }

  size_t Objects() const { return objects.size(); }
  size_t Bodies() const { return bodies.size(); }
  size_t Shapes() const { return shapes.size(); }
  int MeshesLeftOut() const { return meshesLeftOut; }

 private:
  // What the filter knows about an object. body is used only as an identity and is null for an
  // object without one; layers has a bit for each layer the object is on, and collidesWith a bit
  // for each layer it may meet.
  struct Tag {
    const void* body = nullptr;
    uint32_t layers = 0;
    uint32_t collidesWith = 0;
  };
  // Bullet points at the heap objects behind the unique_ptrs, so a Body can move when the vector
  // grows. rb is declared after compound and is thus destroyed before the shape it may use.
  struct Body {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    bool kinematic = false;
    float drag = 0;
    float angularDrag = 0;
    btTransform pose;
  };

  // Pairs reach the narrow phase only when one side has a body and their layers collide.
  struct LayerFilter : btOverlapFilterCallback {
    // Once set, this replaces Bullet's own test of group and mask, so the filter groups given when
    // objects are added do not decide the pairs.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const auto* t0 = static_cast<const Tag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      const auto* t1 = static_cast<const Tag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      if (t0 == nullptr || t1 == nullptr) return true;
      if (t0->body == nullptr && t1->body == nullptr) return false;
      // Keeps a body's own trigger from pairing with that body's solids.
      if (t0->body != nullptr && t0->body == t1->body) return false;
      // Only one direction is tested, so the answer is independent of the order of the two proxies
      // as long as the layer table is symmetric.
      return (t0->collidesWith & t1->layers) != 0;
    }
  };

  // Triggers find their overlaps and never enter the solver.
  static void SkipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The pair itself stays in the broadphase, which is how the ghost's overlaps are found; only
    // the contact work is skipped.
    if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
        b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) {
      return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }

  static btVector3 Bt(const engine::Vec3& v) { return {v.x, v.y, v.z}; }
  // Passed by name because btQuaternion takes w last.
  static btQuaternion Bt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }

  // The clamp keeps the shifts of 1u by this value within the 32 bits of a mask.
  static int LayerOf(const engine::Collider& c) { return std::clamp(c.EffectiveLayer(), 0, 31); }

  // Holds position and rotation only; the scale goes into the shape's dimensions in MakeShape.
  static btTransform WorldPose(const engine::Collider& c) {
    const engine::Node& n = c.GetNode();
    return btTransform(Bt(n.Rotation()), Bt(n.TransformPoint(c.center)));
  }

  // The shape with the node's scale in it, as the engine builds it.
  btCollisionShape* MakeShape(const engine::Collider& c) {
    const engine::ShapeParams s = c.Shape();
    // A mirrored node has negative scale, and shapes need positive sizes.
    const engine::Vec3 scale = glm::abs(c.GetNode().WorldScale());
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
      case engine::ShapeKind::Box: {
        const engine::Vec3 half = glm::abs(s.size * scale) * 0.5f;
        auto box = std::make_unique<btBoxShape>(Bt(half));
        // Keeps the collision margin smaller than a thin box: a smallest half extent of 0.01 gives
        // 0.005, while 0.5 gives the cap of 0.04.
        box->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
        shape = std::move(box);
        break;
      }
      case engine::ShapeKind::Sphere:
        // A sphere can't be stretched, so the largest axis decides: radius 0.5 under scale (1, 2,
        // 1) becomes 1.0.
        shape = std::make_unique<btSphereShape>(std::abs(s.radius) * std::max(scale.x, std::max(scale.y, scale.z)));
        break;
      case engine::ShapeKind::Capsule: {
        const int axis = std::clamp(s.axis, 0, 2);
        // The larger scale of the two axes across the capsule sets its radius; the one along it
        // sets the height.
        float across = 0;
        for (int i = 0; i < 3; ++i) {
          if (i != axis) across = std::max(across, scale[i]);
        }
        const float radius = std::abs(s.radius) * across;
        // Bullet's capsule height leaves out the two caps, hence the 2 * radius taken off below.
        // Radius 0.4 and height 1.6 give 0.8 between the cap centres; a height of 0.5 is first
        // raised to 0.8, so that length becomes 0 and not negative.
        const float height = std::max(std::abs(s.height) * scale[axis], 2 * radius);
        if (axis == 0) {
          shape = std::make_unique<btCapsuleShapeX>(radius, height - 2 * radius);
        } else if (axis == 2) {
          shape = std::make_unique<btCapsuleShapeZ>(radius, height - 2 * radius);
        } else {
          shape = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
        }
        break;
      }
      case engine::ShapeKind::Mesh:
        // Callers use the result unchecked, so meshes must be sorted out beforehand, as the
        // constructor does.
        return nullptr;
    }
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }

  Tag* NewTag(const void* body, uint32_t layers, uint32_t collidesWith) {
    tags.push_back(std::make_unique<Tag>(Tag{body, layers, collidesWith}));
    return tags.back().get();
  }

  void AddOwnObject(const engine::Collider& c) {
    btCollisionShape* shape = MakeShape(c);
    std::unique_ptr<btCollisionObject> object;
    if (c.isTrigger) {
      object = std::make_unique<btGhostObject>();
      object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
      object = std::make_unique<btCollisionObject>();
      object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    object->setCollisionShape(shape);
    object->setWorldTransform(WorldPose(c));
    object->setFriction(c.friction);
    object->setRestitution(c.bounciness);
    const int layer = LayerOf(c);
    // A trigger on a body moves with it: it pairs as the body's.
    object->setUserPointer(NewTag(c.AttachedRigidbody(), 1u << layer, engine::LayerTable::Global().CollisionMask(layer)));
    // Comes after the tag is set: the filter may be asked about the object during this call, and
    // it lets an untagged one pair with everything.
    dynamics.addCollisionObject(object.get(), c.isTrigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter);
    objects.push_back(std::move(object));
  }

  // solids is never empty, since the constructor makes a group only by putting a collider in it;
  // the uses of the first child and of front() rely on that.
  void AddBody(engine::Rigidbody& body, const std::vector<engine::Collider*>& solids) {
    const engine::BodySettings& s = body.Settings();
    const engine::Node& n = body.GetNode();
    const btTransform bodyPose(Bt(n.Rotation()), Bt(n.Position()));
    Body b;
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    uint32_t layers = 0, collidesWith = 0;
    for (engine::Collider* c : solids) {
      btCollisionShape* shape = MakeShape(*c);
      // Turns the collider's world pose into one relative to the body: with an unrotated body at
      // (2, 0, 0), a centre at (2, 0.8, 0) becomes (0, 0.8, 0).
      b.compound->addChildShape(bodyPose.inverse() * WorldPose(*c), shape);
      // Bullet filters the compound as one object, so the bits of all its colliders are merged and
      // one matching layer is enough for the whole body to pair.
      layers |= 1u << LayerOf(*c);
      collidesWith |= engine::LayerTable::Global().CollisionMask(LayerOf(*c));
    }
    const btTransform& first = b.compound->getChildTransform(0);
    // A lone shape with no offset or turn is used directly, which spares the compound's extra
    // level. The rotation test takes the absolute value because w = 1 and w = -1 are the same
    // orientation.
    const bool single = b.compound->getNumChildShapes() == 1 &&
                        (first.getOrigin().length2() < 1e-10f && std::abs(std::abs(first.getRotation().w()) - 1.0f) < 1e-6f);
    btCollisionShape* used = single ? b.compound->getChildShape(0) : b.compound.get();
    b.kinematic = s.isKinematic;
    b.drag = s.drag;
    b.angularDrag = s.angularDrag;
    // Bullet reads mass 0 as immovable. That suits kinematic bodies, while the lower bound keeps a
    // dynamic body with mass 0 movable.
    const float mass = b.kinematic ? 0.0f : std::max(s.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
      used->calculateLocalInertia(mass, inertia);
      // Bullet gives an axis with zero inertia no response to torque, so a degenerate result is
      // replaced: mass 2 gets 0.2 on each axis. Written as a negation, the test catches NaN too.
      if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0)) inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, used, inertia);
    info.m_startWorldTransform = bodyPose;
    // A rigid body has one friction and one bounciness, so the first collider's values stand for
    // the whole group.
    info.m_friction = solids.front()->friction;
    info.m_restitution = solids.front()->bounciness;
    info.m_linearSleepingThreshold = s.sleepThreshold;
    info.m_angularSleepingThreshold = s.sleepThreshold;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(NewTag(&body, layers, collidesWith));
    // Keeps addRigidBody from giving the body the world's gravity; its own is set right after it
    // is added.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Relies on the Y and Z bits following X directly in the constraint flags. A factor of 0
    // freezes that axis and 1 leaves it free.
    auto factors = [&](uint32_t bit) {
      return btVector3((s.constraints & bit) ? 0.0f : 1.0f, (s.constraints & (bit << 1)) ? 0.0f : 1.0f,
                       (s.constraints & (bit << 2)) ? 0.0f : 1.0f);
    };
    b.rb->setLinearFactor(factors(engine::BodyConstraint::FreezePositionX));
    b.rb->setAngularFactor(factors(engine::BodyConstraint::FreezeRotationX));
    if (b.kinematic) b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    dynamics.addRigidBody(b.rb.get(), b.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
    b.rb->setGravity(s.useGravity && !b.kinematic ? dynamics.getGravity() : btVector3(0, 0, 0));
    if (b.kinematic) {
      b.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      b.rb->setLinearVelocity(Bt(body.Velocity()));
      b.rb->setAngularVelocity(Bt(body.AngularVelocity()));
      // Copies the sleep state as well, so bodies at rest in the level start at rest here and
      // don't add work the engine would not have.
      b.rb->forceActivationState(body.IsSleeping() ? ISLAND_SLEEPING : ACTIVE_TAG);
    }
    b.pose = bodyPose;
    bodies.push_back(std::move(b));
  }

  // Members are built in this order, and dynamics needs the four above it, so it has to come after
  // them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  LayerFilter filter;
  btGhostPairCallback ghostPairs;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<Tag>> tags;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<Body> bodies;
  int meshesLeftOut = 0;
};

}  // namespace bench_level

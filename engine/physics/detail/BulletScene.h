// Inside the physics system: Bullet objects for our bodies and colliders, kept in step with the nodes.
// Only engine/physics includes this file.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/Rigidbody.h"

static_assert(sizeof(btScalar) == sizeof(float),
              "Vexa links the float build of Bullet; BT_USE_DOUBLE_PRECISION must be off");

namespace engine {
class World;
}

namespace engine::detail {

struct BodyRecord;
struct ColliderRecord;

/// What a Bullet collision object stands for; set as its user pointer.
struct ObjectTag {
  BodyRecord* body = nullptr;          // the body that moves it, if any
  ColliderRecord* collider = nullptr;  // set when the object is one collider's own
  uint32_t layers = 0;                 // layers of the colliders in it
  uint32_t collidesWith = 0;           // layers those collide with
};

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
/// Equal within float noise.
inline bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

/// What a collider was built from; a change rebuilds it.
struct ColliderKey {
  ShapeParams shape;
  Vec3 center{0.0f};
  Vec3 scale{1.0f};
  bool trigger = false;
  int layer = 0;
  float friction = 0;
  float bounciness = 0;
  bool operator==(const ColliderKey&) const = default;
};

struct ColliderRecord {
  explicit ColliderRecord(Collider& c) : collider(&c) { c.record = this; }
  ColliderRecord(const ColliderRecord&) = delete;
  ColliderRecord& operator=(const ColliderRecord&) = delete;
  ~ColliderRecord() {
    if (collider != nullptr) collider->record = nullptr;
  }

  Collider* collider;
  BodyRecord* body = nullptr;
  ColliderKey built;
  bool hasBuilt = false;
  uint64_t poseVersion = 0;
  int layer = 0;
  bool trigger = false;
  // The shape and, for meshes, the triangles it reads.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  // Static colliders and triggers have an object of their own; a solid collider on a body is a
  // child of the body's compound shape.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  // For children of a body: the pose relative to the body.
  btTransform localPose = btTransform::getIdentity();
};

struct BodyRecord {
  explicit BodyRecord(Rigidbody& b) : body(&b) {
    b.record = this;
    tag.body = this;
  }
  BodyRecord(const BodyRecord&) = delete;
  BodyRecord& operator=(const BodyRecord&) = delete;
  ~BodyRecord() {
    if (body != nullptr) body->record = nullptr;
  }

  Rigidbody* body;
  BodySettings applied;
  bool hasApplied = false;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> solids;
  bool compoundDirty = true;
  bool inWorld = false;
  uint64_t poseVersion = 0;
  ObjectTag tag;
};

using PairKey = std::pair<uint64_t, uint64_t>;

/// One pair of colliders in touch, keyed by their ids (lower first).
struct PairState {
  PairKey key;
  Handle<Collider> a;
  Handle<Collider> b;
  // Contacts only: what the step found, seen from side a; the points are the table's
  // [firstPoint, firstPoint + pointCount).
  uint32_t firstPoint = 0;
  uint32_t pointCount = 0;
  Vec3 impulse{0.0f};
  Vec3 velocityA{0.0f};
  Vec3 velocityB{0.0f};
  /// A collider of the pair left the simulation after the pair was found: the next step does
  /// not count it as touching before.
  bool dropped = false;
};

/// The pairs of one step, sorted by key, and their contact points. Each kind has two tables that
/// take turns (this step's and the last), so their storage is kept from step to step.
struct PairTable {
  std::vector<PairState> pairs;
  std::vector<ContactPoint> points;
  void Clear() {
    pairs.clear();
    points.clear();
  }
};

class BulletScene {
 public:
  explicit BulletScene(World& world);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);

  /// Everything (attachments, shapes, settings, poses) before a step.
  void SyncAll();
  /// Before a query: a full sync only when colliders or bodies came, went or moved in the tree.
  void SyncIfTreeChanged();
  void Step(float dt);
  /// Bodies take the world's gravity again after it changed.
  void RefreshGravity();
  /// Finds this step's trigger and contact pairs and calls the components.
  void ReportContacts();

  btDiscreteDynamicsWorld& Dynamics() { return *dynamics; }
  /// The collider a Bullet object (and compound child) stands for, or null.
  static ColliderRecord* Resolve(const btCollisionObject* object, const btCollisionShape* shape, int childIndex);
  static bool Passes(const ColliderRecord* rec, const QueryFilter& filter);

  // Queries (BulletQueries.cpp).
  std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                              bool closestOnly);
  std::vector<RaycastHit> SphereSweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                      const QueryFilter& filter, bool closestOnly);
  /// Overlapping colliders with the distance from `center` to the nearest contact, nearest first.
  std::vector<std::pair<ColliderRecord*, RaycastHit>> SphereOverlaps(const Vec3& center, float radius,
                                                                     const QueryFilter& filter);

  /// Penetration deeper than this counts as overlap; shapes closer than it only touch.
  static constexpr float kTouchTolerance = 1e-4f;
  /// Manifold points within this distance count as a contact.
  static constexpr float kContactOffset = 0.01f;

 private:
  void ResolveAttachments();
  BodyRecord* FindBodyFor(const ColliderRecord& rec) const;
  /// Takes the collider out of Bullet (its own object, or its place in the body's compound).
  void Unbuild(ColliderRecord& rec);
  void Build(ColliderRecord& rec, const ColliderKey& key);
  void SyncCollider(ColliderRecord& rec, bool checkFields);
  void BuildOwnObject(ColliderRecord& rec, const ColliderKey& key);
  void RebuildCompound(BodyRecord& body);
  void ApplySettings(BodyRecord& body);
  void SyncBodyPose(BodyRecord& body);
  void AddBodyToWorld(BodyRecord& body);
  void RemoveBodyFromWorld(BodyRecord& body);
  void ApplyPendingForces(BodyRecord& body, float dt);
  void WakeAround(const btCollisionObject& object);
  ColliderKey KeyOf(const ColliderRecord& rec) const;
  btTransform ColliderWorldPose(const Collider& c) const;
  void FindTriggerPairs(PairTable& out);
  void FindContactPairs(PairTable& out);
  void Deliver(const PairTable& previous, const PairTable& current, bool triggers);
  enum class Phase { Begin, Stay, End };
  void DeliverPair(const PairState& pair, const PairTable& table, Phase phase, bool triggers);
  /// The body that moves a collider in the simulation: its record's while the attachments are
  /// as the last sync left them, else looked up through the components.
  Rigidbody* BodyOf(const Collider& c) const;
  /// The ComponentCall bits overridden on the nodes that hear a collider's contacts.
  uint8_t CallsHeardBy(const Collider& c) const;

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btGhostPairCallback> ghostPairs;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  // Registration order, which keeps every walk deterministic.
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  bool attachmentsDirty = true;
  uint64_t seenStructure = 0;

  // This step's pairs (the last step's between steps), and the tables they were compared with.
  PairTable triggerPairs;
  PairTable contactPairs;
  PairTable previousTriggers;
  PairTable previousContacts;
  // Scratch for finding contact pairs: pairs and points in the order Bullet reports them, each
  // point's share of the impulse, and the sorted order of the pairs.
  PairTable foundContacts;
  std::vector<float> foundImpulses;
  std::vector<uint32_t> foundOrder;
};

}  // namespace engine::detail

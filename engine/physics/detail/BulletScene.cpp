// Keeping Bullet's objects in step with our bodies and colliders, and stepping the simulation.
#include "engine/physics/detail/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/detail/BulletShapes.h"

namespace engine::detail {
namespace {

// Mirrors registered colliders and bodies as Bullet objects, using one record per component.
// SyncAll settles which body a collider belongs to, then updates settings, shapes, compounds and
// poses; Step runs it first, simulates, writes the moved poses back to the nodes and refreshes the
// broadphase pairs for contact reporting. A solid collider on a body becomes part of that body,
// while static colliders and triggers get an object of their own. Changes mostly go through
// Unbuild and Build, so records and Bullet must agree on what exists. An object's user pointer
// holds an ObjectTag and a shape's a ColliderRecord, which Resolve follows back.
ObjectTag* TagOf(const btCollisionObject* o) {
  return o == nullptr ? nullptr : static_cast<ObjectTag*>(o->getUserPointer());
}

// Pairs reach the narrow phase only when one side has a body and their layers collide.
struct LayerPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* t0 = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* t1 = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (t0 == nullptr || t1 == nullptr) return true;
    if (t0->body != nullptr && t0->body == t1->body) return false;
    if (t0->body == nullptr && t1->body == nullptr) return false;
    // Layers are bits: a collider on layer 3 has layers 8, so a collidesWith of 10 (layers 1 and
    // 3) lets the pair through, as 10 & 8 is not zero.
    return (t0->collidesWith & t1->layers) != 0;
  }
};

// Triggers never collide in the solver; their overlaps are confirmed with contact tests after the
// step. (Skipped here rather than in needsCollision, which contact tests consult too.)
void SkipTriggersNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The pair stays in the pair cache; only its narrow phase is skipped. A ghost's overlap list is
  // filled by the ghost pair callback, so FindTriggerPairs still sees it.
  if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
      b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) {
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The layer matrix between two colliders of compound bodies (a unit's hit box and body capsule differ).
bool ChildLayersCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* r0 = static_cast<const ColliderRecord*>(s0->getUserPointer());
  const auto* r1 = static_cast<const ColliderRecord*>(s1->getUserPointer());
  if (r0 == nullptr || r1 == nullptr) return true;
  return LayerTable::Global().Collide(r0->layer, r1->layer);
}

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    // The upcast gives null for ghosts and plain collision objects, so only rigid bodies go
    // further, and of those only dynamic ones are woken.
    if (btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject))) {
      if (!rb->isStaticOrKinematicObject()) rb->activate(true);
    }
    return true;
  }
};

}  // namespace

// Each Bullet object is handed raw pointers to those made before it, so the order here matters.
// The dynamics world is declared after the parts it uses and is therefore destroyed before them.
BulletScene::BulletScene(World& w) : world(w) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  dispatcher->setNearCallback(&SkipTriggersNearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  filter = std::make_unique<LayerPairFilter>();
  ghostPairs = std::make_unique<btGhostPairCallback>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  // Without this callback the ghosts' lists of overlapping objects would stay empty and no trigger
  // pair would be found.
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->setGravity(btVector3(0, -9.81f, 0));
  // These two hooks are globals in Bullet, shared by every scene in the process, so the function
  // set here must not depend on one scene's state.
  gCompoundChildShapePairCallback = &ChildLayersCollide;
  gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
}

// Objects leave the Bullet world while it still exists; only then are the records that own them
// destroyed, which also clears the components' record pointers.
BulletScene::~BulletScene() {
  for (auto& rec : colliders) {
    if (rec->object != nullptr) dynamics->removeCollisionObject(rec->object.get());
  }
  for (auto& body : bodies) RemoveBodyFromWorld(*body);
  colliders.clear();
  bodies.clear();
}

// Registration.

void BulletScene::AddCollider(Collider& c) {
  // The record's constructor sets c.record, so adding twice does nothing. Nothing is built until
  // the next sync.
  if (c.record != nullptr) return;
  colliders.push_back(std::make_unique<ColliderRecord>(c));
  attachmentsDirty = true;
}

void BulletScene::RemoveCollider(Collider& c) {
  ColliderRecord* rec = c.record;
  if (rec == nullptr) return;
  Unbuild(*rec);
  // Marked rather than erased: the tables may be walked by the callbacks' delivery right now.
  const uint64_t id = c.Id();
  // A dropped pair counts as not touching in the next Deliver: if the same collider is back and
  // still overlaps, it gets Begin rather than Stay, and if it is gone, no End is sent.
  for (PairTable* table : {&triggerPairs, &contactPairs}) {
    for (PairState& p : table->pairs) {
      if (p.key.first == id || p.key.second == id) p.dropped = true;
    }
  }
  // Erasing destroys the record, whose destructor resets c.record, so this comes after Unbuild has
  // removed the pointers to it. The remaining records keep their order.
  std::erase_if(colliders, [rec](const std::unique_ptr<ColliderRecord>& r) { return r.get() == rec; });
}

void BulletScene::AddBody(Rigidbody& b) {
  if (b.record != nullptr) return;
  bodies.push_back(std::make_unique<BodyRecord>(b));
  attachmentsDirty = true;
}

void BulletScene::RemoveBody(Rigidbody& b) {
  BodyRecord* body = b.record;
  if (body == nullptr) return;
  if (body->rb != nullptr) {
    // The velocities live in the Bullet body while it exists; they are copied back so the
    // component keeps them once the record is gone.
    b.velocity = FromBt(body->rb->getLinearVelocity());
    b.angularVelocity = FromBt(body->rb->getAngularVelocity());
    WakeAround(*body->rb);
  }
  for (auto& rec : colliders) {
    if (rec->body == body) {
      // Unbuild finds the old body through rec->body, so the pointer is cleared only afterwards.
      // The collider is then unbuilt, and the next sync builds it for whichever body it finds.
      Unbuild(*rec);
      rec->body = nullptr;
    }
  }
  RemoveBodyFromWorld(*body);
  std::erase_if(bodies, [body](const std::unique_ptr<BodyRecord>& r) { return r.get() == body; });
  attachmentsDirty = true;
}

// Attachments: each collider belongs to the nearest body on its node or above it.

BodyRecord* BulletScene::FindBodyFor(const ColliderRecord& rec) const {
  // A mesh collider never joins a body, even below one; it keeps a static object of its own.
  if (rec.collider->Shape().kind == ShapeKind::Mesh) return nullptr;
  for (const Node* n = &rec.collider->GetNode(); n != nullptr; n = n->Parent()) {
    for (Rigidbody* b : n->GetComponents<Rigidbody>()) {
      // A Rigidbody that is not registered has no record and is passed over, so the search goes on
      // to its siblings and then up the tree.
      if (b->record != nullptr) return b->record;
    }
  }
  return nullptr;
}

void BulletScene::ResolveAttachments() {
  for (auto& rec : colliders) {
    BodyRecord* desired = FindBodyFor(*rec);
    if (desired != rec->body) {
      Unbuild(*rec);
      rec->body = desired;
    }
  }
}

void BulletScene::Unbuild(ColliderRecord& rec) {
  if (rec.object != nullptr) {
    // Waking comes before removal, while the object's bounds can still be asked for, so that
    // bodies asleep on it notice their support is gone.
    if (!rec.trigger) WakeAround(*rec.object);
    dynamics->removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  if (rec.body != nullptr) {
    auto& solids = rec.body->solids;
    auto it = std::find(solids.begin(), solids.end(), &rec);
    if (it != solids.end()) {
      solids.erase(it);
      // Out of the world first, so no collision algorithm still points at the child.
      if (rec.body->rb != nullptr) WakeAround(*rec.body->rb);
      RemoveBodyFromWorld(*rec.body);
      if (rec.body->compound != nullptr && rec.shape != nullptr) {
        rec.body->compound->removeChildShape(rec.shape.get());
        // A body of one shape may use this shape directly. Switching it to the compound keeps the
        // Bullet body from pointing at a shape that is freed below.
        if (rec.body->rb != nullptr && rec.body->rb->getCollisionShape() == rec.shape.get()) {
          rec.body->rb->setCollisionShape(rec.body->compound.get());
        }
      }
      rec.body->compoundDirty = true;
    }
  }
  // The shape goes first because a mesh shape reads the arrays released after it.
  rec.shape.reset();
  rec.meshArray.reset();
  rec.meshVertices.clear();
  rec.meshIndices.clear();
  rec.hasBuilt = false;
}

ColliderKey BulletScene::KeyOf(const ColliderRecord& rec) const {
  const Collider& c = *rec.collider;
  ColliderKey key;
  key.shape = c.Shape();
  key.center = c.center;
  // Only the size of the scale counts: a node mirrored with -2 builds the same shape as one with
  // 2.
  key.scale = glm::abs(c.GetNode().WorldScale());
  key.trigger = c.isTrigger;
  // Keeps the shift in 1u << layer within 32 bits: 40 becomes 31 and -1 becomes 0.
  key.layer = std::clamp(c.EffectiveLayer(), 0, 31);
  key.friction = c.friction;
  key.bounciness = c.bounciness;
  return key;
}

btTransform BulletScene::ColliderWorldPose(const Collider& c) const {
  const Node& n = c.GetNode();
  return btTransform(ToBt(n.Rotation()), ToBt(n.TransformPoint(c.center)));
}

void BulletScene::Build(ColliderRecord& rec, const ColliderKey& key) {
  rec.built = key;
  // Set even if no shape can be made, so a collider whose MakeShape returns null is tried again
  // only when its key changes, not on every sync.
  rec.hasBuilt = true;
  rec.layer = key.layer;
  rec.trigger = key.trigger;
  if (rec.body != nullptr && !key.trigger) {
    // A solid collider on a body is only queued here; SyncAll calls RebuildCompound for dirty
    // bodies once the colliders have been gone through.
    rec.body->solids.push_back(&rec);
    rec.body->compoundDirty = true;
    return;
  }
  BuildOwnObject(rec, key);
}

void BulletScene::BuildOwnObject(ColliderRecord& rec, const ColliderKey& key) {
  rec.shape = MakeShape(*rec.collider, key, rec);
  if (rec.shape == nullptr) return;
  rec.shape->setUserPointer(&rec);
  if (key.trigger) {
    rec.object = std::make_unique<btGhostObject>();
    rec.object->setCollisionFlags(rec.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionFlags(rec.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  }
  rec.object->setCollisionShape(rec.shape.get());
  rec.object->setWorldTransform(ColliderWorldPose(*rec.collider));
  rec.object->setFriction(key.friction);
  rec.object->setRestitution(key.bounciness);
  // With the body in its tag, a trigger can pair with static colliders, and the filter can reject
  // pairs within that same body.
  rec.tag.body = key.shape.kind == ShapeKind::Mesh ? nullptr : rec.body;
  rec.tag.collider = &rec;
  rec.tag.layers = 1u << key.layer;
  rec.tag.collidesWith = LayerTable::Global().CollisionMask(key.layer);
  rec.object->setUserPointer(&rec.tag);
  const int group = key.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
  // Shape, pose and tag must be set by now: adding the object can already look for pairs, and
  // LayerPairFilter lets through anything without a tag. That filter replaces Bullet's group and
  // mask test for pairs.
  dynamics->addCollisionObject(rec.object.get(), group, btBroadphaseProxy::AllFilter);
  if (!key.trigger) WakeAround(*rec.object);
}

void BulletScene::SyncCollider(ColliderRecord& rec, bool checkFields) {
  const Node& node = rec.collider->GetNode();
  const uint64_t version = node.PoseVersion();
  const bool moved = version != rec.poseVersion;
  if (!checkFields && !moved && rec.hasBuilt) return;
  rec.poseVersion = version;
  ColliderKey key;
  if (checkFields || !rec.hasBuilt) {
    key = KeyOf(rec);
  } else {
    // Without a field check the last key is reused, but moving a node can change its world scale,
    // so that part is read afresh.
    key = rec.built;
    key.scale = glm::abs(node.WorldScale());
  }
  if (!rec.hasBuilt || !(key == rec.built)) {
    Unbuild(rec);
    Build(rec, key);
    return;
  }
  if (!moved) return;
  if (rec.object != nullptr) {
    rec.object->setWorldTransform(ColliderWorldPose(*rec.collider));
    dynamics->updateSingleAabb(rec.object.get());
    if (!rec.trigger) WakeAround(*rec.object);
  } else if (rec.body != nullptr && rec.body->rb != nullptr && &node != &rec.body->body->GetNode()) {
    // A child collider that moved against its body reshapes the body: in place when the body is a
    // compound, else by building one.
    BodyRecord& body = *rec.body;
    const Node& bodyNode = body.body->GetNode();
    const btTransform bodyPose(ToBt(bodyNode.Rotation()), ToBt(bodyNode.Position()));
    // The collider's pose in the body's space: with no rotation, a body at x = 10 and a collider
    // at x = 12 give x = 2. When both move together this stays the same, and nothing is reshaped.
    const btTransform local = bodyPose.inverse() * ColliderWorldPose(*rec.collider);
    if (SamePose(local, rec.localPose)) return;
    if (body.compound != nullptr && body.rb->getCollisionShape() == body.compound.get()) {
      for (int i = 0; i < body.compound->getNumChildShapes(); ++i) {
        if (body.compound->getChildShape(i) != rec.shape.get()) continue;
        body.compound->updateChildTransform(i, local, true);
        rec.localPose = local;
        if (body.inWorld) dynamics->updateSingleAabb(body.rb.get());
        return;
      }
    }
    body.compoundDirty = true;
  }
}

void BulletScene::WakeAround(const btCollisionObject& object) {
  if (object.getCollisionShape() == nullptr) return;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // The margin reaches bodies that rest against the object with a small gap: a top at 1.0 is
  // tested up to 1.05.
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  WakeCallback wake;
  broadphase->aabbTest(lo - pad, hi + pad, wake);
}

void BulletScene::SyncAll() {
  if (attachmentsDirty || seenStructure != world.StructureVersion()) {
    ResolveAttachments();
    attachmentsDirty = false;
    seenStructure = world.StructureVersion();
  }
  for (auto& body : bodies) ApplySettings(*body);
  for (auto& rec : colliders) SyncCollider(*rec, true);
  // Compounds are rebuilt after the collider pass, so several changed colliders on one body cost a
  // single rebuild.
  for (auto& body : bodies) {
    if (body->compoundDirty) RebuildCompound(*body);
  }
  for (auto& body : bodies) SyncBodyPose(*body);
}

void BulletScene::SyncIfTreeChanged() {
  if (attachmentsDirty || seenStructure != world.StructureVersion()) SyncAll();
}

void BulletScene::Step(float dt) {
  SyncAll();
  for (auto& body : bodies) ApplyPendingForces(*body, dt);
  // With zero substeps Bullet advances by exactly one step of dt, without splitting or
  // interpolating it.
  dynamics->stepSimulation(dt, 0, dt);
  for (auto& body : bodies) {
    if (body->applied.isKinematic || !body->inWorld || !body->rb->isActive()) continue;
    btRigidBody& rb = *body->rb;
    // Dividing slows a body without ever turning it round, for drag of zero or more: with drag 0.5
    // and dt 0.02, a speed of 10 becomes 10 / 1.01, about 9.9.
    rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + body->applied.drag * dt));
    rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + body->applied.angularDrag * dt));
    Node& n = body->body->GetNode();
    const btTransform& t = rb.getWorldTransform();
    n.SetPose(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // Remembers the version this write produced, so that the simulation's own result can be told
    // from a later move of the node.
    body->poseVersion = n.PoseVersion();
  }
  // Triggers carried by bodies follow them before overlaps are looked at.
  for (auto& rec : colliders) {
    // An own object together with a body means a trigger, since solid colliders on a body have no
    // object.
    if (rec->object != nullptr && rec->body != nullptr) SyncCollider(*rec, false);
  }
  // Bounds and pairs are refreshed after the moves, because FindTriggerPairs takes its candidates
  // from the ghosts' lists.
  dynamics->updateAabbs();
  broadphase->calculateOverlappingPairs(dispatcher.get());
}

ColliderRecord* BulletScene::Resolve(const btCollisionObject* object, const btCollisionShape* shape, int childIndex) {
  if (shape != nullptr) {
    if (auto* rec = static_cast<ColliderRecord*>(shape->getUserPointer())) return rec;
  }
  ObjectTag* tag = TagOf(object);
  if (tag == nullptr) return nullptr;
  if (tag->collider != nullptr) return tag->collider;
  // A body of one shape uses that collider's shape directly.
  if (auto* rec = static_cast<ColliderRecord*>(object->getCollisionShape()->getUserPointer())) return rec;
  // The index counts only for a body using its compound; one out of range, such as -1, gives null.
  if (tag->body != nullptr && tag->body->compound != nullptr && childIndex >= 0 &&
      childIndex < tag->body->compound->getNumChildShapes()) {
    return static_cast<ColliderRecord*>(tag->body->compound->getChildShape(childIndex)->getUserPointer());
  }
  return nullptr;
}

bool BulletScene::Passes(const ColliderRecord* rec, const QueryFilter& f) {
  if (rec == nullptr || !rec->hasBuilt || rec->collider == nullptr) return false;
  // Layer and trigger are the values last built, so a field changed since then counts only after
  // the next sync.
  if (!f.mask.Contains(rec->layer)) return false;
  if (rec->trigger && !f.includeTriggers) return false;
  if (f.skipBody != nullptr && rec->body != nullptr && rec->body->body == f.skipBody) return false;
  return true;
}

}  // namespace engine::detail

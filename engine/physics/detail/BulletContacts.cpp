// Trigger and contact pairs: found after each step, compared with the last step's, and reported.
#include <algorithm>
#include <exception>
#include <set>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/detail/BulletScene.h"

namespace engine::detail {
namespace {

// Finds which colliders touch or overlap after a step and tells their components. ReportContacts
// gathers trigger pairs from the ghost objects and contact pairs from Bullet's manifolds, keyed by
// collider ids, and swaps them with the maps kept from the last step. Deliver compares old and new
// to choose begin, stay or end, and DeliverPair calls both sides. Callbacks may change the scene,
// so both searches finish before the first call, and objects are held by handle and looked up
// again.
std::pair<uint64_t, uint64_t> KeyFor(const ColliderRecord* x, const ColliderRecord* y) {
  const uint64_t a = x->collider->Id(), b = y->collider->Id();
  // The smaller id goes first, so ids 7 and 3 give (3, 7) whichever collider was found first, and
  // the pair matches its entry from the last step.
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Collects the colliders that truly overlap a trigger (the ghost's pair list is only boxes).
struct TriggerOverlap : btCollisionWorld::ContactResultCallback {
  explicit TriggerOverlap(const btCollisionObject* ghost) : ghost(ghost) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Distance is negative when shapes penetrate; a pair that merely touches, within the
    // tolerance, is no overlap.
    if (cp.getDistance() >= -BulletScene::kTouchTolerance) return 0;
    // Bullet may pass the ghost as either object, so the other side and its child index are chosen
    // together.
    const bool ghostIs0 = w0->getCollisionObject() == ghost;
    const btCollisionObjectWrapper* other = ghostIs0 ? w1 : w0;
    ColliderRecord* rec =
        BulletScene::Resolve(other->getCollisionObject(), other->getCollisionShape(), ghostIs0 ? index1 : index0);
    // Bullet calls this per contact point, so one collider can turn up several times.
    if (rec != nullptr && std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
    return 0;
  }
  const btCollisionObject* ghost;
  std::vector<ColliderRecord*> found;
};

Vec3 VelocityOf(const ColliderRecord* rec) {
  // A collider without a simulated body counts as standing still. The value is the body's linear
  // velocity; spin is not included.
  if (rec->body == nullptr || rec->body->rb == nullptr) return Vec3(0.0f);
  return FromBt(rec->body->rb->getLinearVelocity());
}

template <class F>
void Guard(const char* what, Component& c, F&& call) {
  try {
    call();
  } catch (const AssertError&) {
    throw;
  } catch (const std::exception& e) {
    // The callback may have destroyed its own component, which then has no node to name.
    log::Error("physics", "{} of {} on '{}' failed: {}", what, c.TypeName(), c.IsAlive() ? c.GetNode().Path() : "?",
               e.what());
  }
}
}  // namespace

void BulletScene::FindTriggerPairs(PairMap& out) {
  const LayerTable& layers = LayerTable::Global();
  for (auto& recPtr : colliders) {
    ColliderRecord* trigger = recPtr.get();
    if (!trigger->trigger || trigger->object == nullptr) continue;
    auto* ghost = btGhostObject::upcast(trigger->object.get());
    if (ghost == nullptr) continue;
    // Copied: contact tests must not see the list change under them.
    std::vector<btCollisionObject*> candidates;
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) candidates.push_back(ghost->getOverlappingObject(i));
    for (btCollisionObject* other : candidates) {
      TriggerOverlap overlap(ghost);
      // Runs the exact shape test and fills overlap.found; one object can yield several colliders,
      // as a body may carry many.
      dynamics->contactPairTest(ghost, other, overlap);
      for (ColliderRecord* rec : overlap.found) {
        if (rec == trigger || !rec->hasBuilt) continue;
        // Overlaps are reported only where a body takes part, and never within one body.
        if (trigger->tag.body == nullptr && rec->body == nullptr) continue;
        if (trigger->tag.body != nullptr && trigger->tag.body == rec->body) continue;
        if (!layers.Collide(trigger->layer, rec->layer)) continue;
        auto key = KeyFor(trigger, rec);
        // Two overlapping triggers find each other in turn. Both write the same key with the same
        // a and b, so the pair is stored once, with the smaller id as a.
        PairState& p = out[key];
        const bool triggerFirst = trigger->collider->Id() == key.first;
        p.a = triggerFirst ? trigger->collider : rec->collider;
        p.b = triggerFirst ? rec->collider : trigger->collider;
      }
    }
  }
}

void BulletScene::FindContactPairs(PairMap& out) {
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet keeps points for shapes that are near but still apart; those beyond the offset do
      // not count as contact.
      if (pt.getDistance() > kContactOffset) continue;
      // The point's index tells which part of a compound was hit, so colliders of one body are
      // told apart.
      ColliderRecord* r0 = Resolve(o0, nullptr, pt.m_index0);
      ColliderRecord* r1 = Resolve(o1, nullptr, pt.m_index1);
      if (r0 == nullptr || r1 == nullptr || r0 == r1 || r0->trigger || r1->trigger) continue;
      auto key = KeyFor(r0, r1);
      const bool aIs0 = r0->collider->Id() == key.first;
      PairState& p = out[key];
      // The first point sets the sides and velocities; further points, also from other manifolds
      // of the same pair, only add to the lists and sums below.
      if (!p.a.WasSet()) {
        p.a = aIs0 ? r0->collider : r1->collider;
        p.b = aIs0 ? r1->collider : r0->collider;
        p.velocityA = VelocityOf(aIs0 ? r0 : r1);
        p.velocityB = VelocityOf(aIs0 ? r1 : r0);
      }
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = FromBt(pt.m_normalWorldOnB) * (aIs0 ? 1.0f : -1.0f);
      ContactPoint cp;
      // Midway between the two surfaces, which differ when the shapes penetrate or are slightly
      // apart.
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = normal;
      cp.separation = pt.getDistance();
      p.points.push_back(cp);
      // Sums the push along the normals, without friction: impulses of 3 and 2 along (0, 1, 0)
      // give (0, 5, 0).
      p.impulse += normal * pt.getAppliedImpulse();
    }
  }
}

void BulletScene::ReportContacts() {
  PairMap triggers, contacts;
  FindTriggerPairs(triggers);
  FindContactPairs(contacts);
  // The members take the new pairs first: callbacks may add or remove colliders, which edits them.
  PairMap oldTriggers = std::exchange(triggerPairs, triggers);
  PairMap oldContacts = std::exchange(contactPairs, contacts);
  // The swap copied the new maps, so Deliver walks local ones that callbacks cannot edit.
  Deliver(oldTriggers, triggers, true);
  Deliver(oldContacts, contacts, false);
}

void BulletScene::Deliver(const PairMap& previous, const PairMap& current, bool triggers) {
  // If the last step had (3, 7) and (3, 9) and this one has (3, 7) and (4, 5), then (3, 7) stays,
  // (4, 5) begins and (3, 9) ends. Ends come after the others.
  for (const auto& [key, pair] : current) {
    DeliverPair(pair, previous.count(key) != 0 ? Phase::Stay : Phase::Begin, triggers);
  }
  for (const auto& [key, pair] : previous) {
    if (current.count(key) == 0) DeliverPair(pair, Phase::End, triggers);
  }
}

void BulletScene::DeliverPair(const PairState& pair, Phase phase, bool triggers) {
  // Side 0 tells a about b, side 1 tells b about a.
  for (int side = 0; side < 2; ++side) {
    Collider* self = (side == 0 ? pair.a : pair.b).Get();
    Collider* other = (side == 0 ? pair.b : pair.a).Get();
    // A collider that left the simulation during an earlier callback ends its pairs silently.
    if (self == nullptr || other == nullptr || !self->IsInSimulation() || !other->IsInSimulation()) return;

    Collision collision;
    if (!triggers) {
      collision.collider = other;
      collision.rigidbody = other->AttachedRigidbody();
      collision.thisCollider = self;
      // Stored normals and impulse point towards a, so they are reversed for b and each listener
      // gets them pointing towards itself.
      const float sign = side == 0 ? 1.0f : -1.0f;
      // An ended pair comes from the last step's map; its points no longer hold, so contacts and
      // impulse stay empty.
      if (phase != Phase::End) {
        collision.contacts = pair.points;
        for (ContactPoint& cp : collision.contacts) cp.normal *= sign;
        collision.impulse = pair.impulse * sign;
      }
      // The other's velocity as seen from self, from the step that recorded the pair. If a falls
      // at (0, -5, 0) onto a resting b, a is told (0, 5, 0) and b (0, -5, 0).
      collision.relativeVelocity = side == 0 ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    }

    // The collider's node hears it, and so does its body's node when that is another node.
    std::vector<Handle<Node>> targets{Handle<Node>(&self->GetNode())};
    if (Rigidbody* body = self->AttachedRigidbody(); body != nullptr && &body->GetNode() != &self->GetNode()) {
      targets.emplace_back(&body->GetNode());
    }
    Handle<Collider> otherHandle(other);
    for (const Handle<Node>& target : targets) {
      Node* node = target.Get();
      if (node == nullptr) continue;
      // A snapshot of handles, because a callback may add or remove components while the loop
      // runs; those added now are not called for this pair.
      std::vector<Handle<Component>> receivers;
      for (const auto& c : node->Components()) receivers.emplace_back(c.get());
      for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        Collider* o = otherHandle.Get();
        // An earlier callback destroyed the other collider, so nobody else can be told about it.
        if (o == nullptr) return;
        // Checked just before the call, so a component that an earlier callback disabled is
        // skipped.
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        if (triggers) {
          switch (phase) {
            case Phase::Begin:
              Guard("OnTriggerBegin", *c, [&] { c->OnTriggerBegin(*o); });
              break;
            case Phase::Stay:
              Guard("OnTriggerStay", *c, [&] { c->OnTriggerStay(*o); });
              break;
            case Phase::End:
              Guard("OnTriggerEnd", *c, [&] { c->OnTriggerEnd(*o); });
              break;
          }
        } else {
          switch (phase) {
            case Phase::Begin:
              Guard("OnContactBegin", *c, [&] { c->OnContactBegin(collision); });
              break;
            case Phase::Stay:
              Guard("OnContactStay", *c, [&] { c->OnContactStay(collision); });
              break;
            case Phase::End:
              Guard("OnContactEnd", *c, [&] { c->OnContactEnd(collision); });
              break;
          }
        }
      }
    }
  }
}

}  // namespace engine::detail

// Trigger and contact pairs: found after each step, compared with the last step's, and reported.
#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/detail/BulletScene.h"

namespace engine::detail {
namespace {

PairKey KeyFor(const ColliderRecord* x, const ColliderRecord* y) {
  const uint64_t a = x->collider->Id(), b = y->collider->Id();
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

uint8_t CallsOnNode(const Node& node) {
  uint8_t calls = 0;
  for (const auto& c : node.Components()) calls |= c->OverriddenCalls();
  return calls;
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

void BulletScene::FindTriggerPairs(PairTable& out) {
  out.Clear();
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
      dynamics->contactPairTest(ghost, other, overlap);
      for (ColliderRecord* rec : overlap.found) {
        if (rec == trigger || !rec->hasBuilt) continue;
        // Overlaps are reported only where a body takes part, and never within one body.
        if (trigger->tag.body == nullptr && rec->body == nullptr) continue;
        if (trigger->tag.body != nullptr && trigger->tag.body == rec->body) continue;
        if (!layers.Collide(trigger->layer, rec->layer)) continue;
        PairState p;
        p.key = KeyFor(trigger, rec);
        const bool triggerFirst = trigger->collider->Id() == p.key.first;
        p.a = triggerFirst ? trigger->collider : rec->collider;
        p.b = triggerFirst ? rec->collider : trigger->collider;
        out.pairs.push_back(p);
      }
    }
  }
  // Two triggers overlapping find each other twice; the pair is the same either way.
  std::sort(out.pairs.begin(), out.pairs.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });
  out.pairs.erase(std::unique(out.pairs.begin(), out.pairs.end(),
                              [](const PairState& x, const PairState& y) { return x.key == y.key; }),
                  out.pairs.end());
}

void BulletScene::FindContactPairs(PairTable& out) {
  // First in Bullet's order, a pair per run of points of the same two colliders; then sorted by
  // key, with runs of one pair (should Bullet ever split them) joined in the order found.
  PairTable& found = foundContacts;
  found.Clear();
  foundImpulses.clear();
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      ColliderRecord* r0 = Resolve(o0, nullptr, pt.m_index0);
      ColliderRecord* r1 = Resolve(o1, nullptr, pt.m_index1);
      if (r0 == nullptr || r1 == nullptr || r0 == r1 || r0->trigger || r1->trigger) continue;
      const PairKey key = KeyFor(r0, r1);
      const bool aIs0 = r0->collider->Id() == key.first;
      if (found.pairs.empty() || found.pairs.back().key != key) {
        PairState& p = found.pairs.emplace_back();
        p.key = key;
        p.a = aIs0 ? r0->collider : r1->collider;
        p.b = aIs0 ? r1->collider : r0->collider;
        p.velocityA = VelocityOf(aIs0 ? r0 : r1);
        p.velocityB = VelocityOf(aIs0 ? r1 : r0);
        p.firstPoint = static_cast<uint32_t>(found.points.size());
      }
      PairState& p = found.pairs.back();
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = FromBt(pt.m_normalWorldOnB) * (aIs0 ? 1.0f : -1.0f);
      ContactPoint& cp = found.points.emplace_back();
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = normal;
      cp.separation = pt.getDistance();
      foundImpulses.push_back(pt.getAppliedImpulse());
      p.impulse += normal * pt.getAppliedImpulse();
      ++p.pointCount;
    }
  }

  foundOrder.resize(found.pairs.size());
  for (uint32_t i = 0; i < foundOrder.size(); ++i) foundOrder[i] = i;
  std::sort(foundOrder.begin(), foundOrder.end(), [&](uint32_t x, uint32_t y) {
    const PairKey& kx = found.pairs[x].key;
    const PairKey& ky = found.pairs[y].key;
    return kx != ky ? kx < ky : x < y;
  });
  out.Clear();
  for (uint32_t index : foundOrder) {
    const PairState& run = found.pairs[index];
    const auto first = found.points.begin() + run.firstPoint;
    if (!out.pairs.empty() && out.pairs.back().key == run.key) {
      // Summed point by point, as if the runs had come as one.
      PairState& joined = out.pairs.back();
      for (uint32_t k = 0; k < run.pointCount; ++k) {
        joined.impulse += found.points[run.firstPoint + k].normal * foundImpulses[run.firstPoint + k];
      }
      joined.pointCount += run.pointCount;
    } else {
      PairState& p = out.pairs.emplace_back(run);
      p.firstPoint = static_cast<uint32_t>(out.points.size());
    }
    out.points.insert(out.points.end(), first, first + run.pointCount);
  }
}

void BulletScene::ReportContacts() {
  // The last step's pairs become the ones compared with; this step's go into the storage of the
  // step before. The members hold this step's pairs during the callbacks, which may take
  // colliders out of the simulation and so mark pairs in them.
  std::swap(previousTriggers, triggerPairs);
  std::swap(previousContacts, contactPairs);
  FindTriggerPairs(triggerPairs);
  FindContactPairs(contactPairs);
  Deliver(previousTriggers, triggerPairs, true);
  Deliver(previousContacts, contactPairs, false);
}

void BulletScene::Deliver(const PairTable& previous, const PairTable& current, bool triggers) {
  // Both tables are sorted by key, so one walk over each finds which pairs are new and which
  // have ended. The callbacks only mark pairs; neither table changes length under the walks.
  const std::vector<PairState>& before = previous.pairs;
  const std::vector<PairState>& now = current.pairs;
  auto touching = [](const std::vector<PairState>& pairs, size_t& at, const PairKey& key) {
    while (at < pairs.size() && pairs[at].key < key) ++at;
    return at < pairs.size() && pairs[at].key == key;
  };
  size_t at = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    const bool wasTouching = touching(before, at, now[i].key) && !before[at].dropped;
    DeliverPair(now[i], current, wasTouching ? Phase::Stay : Phase::Begin, triggers);
  }
  at = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].dropped) continue;
    if (!touching(now, at, before[i].key)) DeliverPair(before[i], previous, Phase::End, triggers);
  }
}

Rigidbody* BulletScene::BodyOf(const Collider& c) const {
  if (!attachmentsDirty && seenStructure == world.StructureVersion() && c.record != nullptr) {
    const BodyRecord* body = c.record->body;
    return body != nullptr ? body->body : nullptr;
  }
  return c.AttachedRigidbody();
}

uint8_t BulletScene::CallsHeardBy(const Collider& c) const {
  uint8_t calls = CallsOnNode(c.GetNode());
  if (Rigidbody* body = BodyOf(c); body != nullptr && &body->GetNode() != &c.GetNode()) {
    calls |= CallsOnNode(body->GetNode());
  }
  return calls;
}

void BulletScene::DeliverPair(const PairState& pair, const PairTable& table, Phase phase, bool triggers) {
  {
    // Nothing on either side hears this kind of call: nothing to build or call.
    const Collider* a = pair.a.Get();
    const Collider* b = pair.b.Get();
    if (a == nullptr || b == nullptr || !a->IsInSimulation() || !b->IsInSimulation()) return;
    const uint8_t heard = triggers ? ComponentCall::Trigger : ComponentCall::Contact;
    if (((CallsHeardBy(*a) | CallsHeardBy(*b)) & heard) == 0) return;
  }
  for (int side = 0; side < 2; ++side) {
    Collider* self = (side == 0 ? pair.a : pair.b).Get();
    Collider* other = (side == 0 ? pair.b : pair.a).Get();
    // A collider that left the simulation during an earlier callback ends its pairs silently.
    if (self == nullptr || other == nullptr || !self->IsInSimulation() || !other->IsInSimulation()) return;

    Collision collision;
    if (!triggers) {
      collision.collider = other;
      collision.rigidbody = BodyOf(*other);
      collision.thisCollider = self;
      const float sign = side == 0 ? 1.0f : -1.0f;
      if (phase != Phase::End) {
        const auto first = table.points.begin() + pair.firstPoint;
        collision.contacts.assign(first, first + pair.pointCount);
        for (ContactPoint& cp : collision.contacts) cp.normal *= sign;
        collision.impulse = pair.impulse * sign;
      }
      collision.relativeVelocity = side == 0 ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    }

    // The collider's node hears it, and so does its body's node when that is another node.
    Handle<Node> targets[2] = {Handle<Node>(&self->GetNode()), Handle<Node>()};
    if (Rigidbody* body = BodyOf(*self); body != nullptr && &body->GetNode() != &self->GetNode()) {
      targets[1] = Handle<Node>(&body->GetNode());
    }
    Handle<Collider> otherHandle(other);
    for (const Handle<Node>& target : targets) {
      Node* node = target.Get();
      if (node == nullptr) continue;
      std::vector<Handle<Component>> receivers;
      for (const auto& c : node->Components()) receivers.emplace_back(c.get());
      for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        Collider* o = otherHandle.Get();
        if (o == nullptr) return;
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

// Rays, sphere sweeps and sphere overlaps, with our rules on top of Bullet's answers.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/detail/BulletScene.h"
#include "engine/physics/detail/BulletShapes.h"

namespace engine::detail {
namespace {

// Beyond this a query is cut short: float precision would make the rest meaningless.
constexpr float kMaxQueryDistance = 1e5f;

// Coarse test that Bullet runs per object before any exact geometry. An object owned by one
// collider gets the full filter here, while a body is let through when a single one of its layers
// matches. With tag layers 3 and 5 (0b101000) and a mask holding just layer 5, the body passes,
// and the callback later drops hits on its layer 3 colliders. Objects without a tag are refused.
bool ObjectMayPass(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  if (tag == nullptr) return false;
  // A body's compound holds colliders of several layers: those are checked one by one later.
  if (tag->collider == nullptr) return (tag->layers & filter.mask.bits) != 0;
  return BulletScene::Passes(tag->collider, filter);
}

// Common form for the results of all three queries, so Nearer and Finish can rank them. Distance
// is measured along the path for rays and sweeps, but from the sphere's centre for overlaps.
struct Candidate {
  ColliderRecord* rec;
  float distance;
  Vec3 point;
  Vec3 normal;
};

// Gathers the hits along the whole ray. A closest-hit callback lowers m_closestHitFraction as it
// goes, which makes Bullet discard farther hits; here it is returned unchanged, so a near hit that
// is rejected later cannot hide a valid one behind it.
struct AllRays : btCollisionWorld::RayResultCallback {
  explicit AllRays(const QueryFilter& f) : filter(f) {
    // Exact ray-convex hits (the default is approximate by a few millimetres); meshes hit from the front only.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(proxy, filter); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, m_triangleIndex carries the child index. For a mesh it is a triangle number,
    // which does no harm because Resolve returns the tag's collider before it looks at the index.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = BulletScene::Resolve(r.m_collisionObject, nullptr, child);
    if (BulletScene::Passes(rec, filter)) {
      // Only the basis is applied, since a normal must turn with the object but not shift with its
      // position.
      const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({rec, r.m_hitFraction, n});
    }
    return m_closestHitFraction;
  }
  struct Hit {
    ColliderRecord* rec;
    float fraction;
    btVector3 normal;
  };
  // Held by reference, so the filter must outlive the callback.
  const QueryFilter& filter;
  std::vector<Hit> hits;
};

// Sweep counterpart of AllRays, with the same rule of leaving the closest fraction alone. Despite
// its name, m_hitPointLocal is already in world space, so just the normal may need converting.
struct AllSweeps : btCollisionWorld::ConvexResultCallback {
  explicit AllSweeps(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(proxy, filter); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = BulletScene::Resolve(r.m_hitCollisionObject, nullptr, child);
    if (BulletScene::Passes(rec, filter)) {
      const btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({rec, r.m_hitFraction, r.m_hitPointLocal, n});
    }
    return m_closestHitFraction;
  }
  struct Hit {
    ColliderRecord* rec;
    float fraction;
    btVector3 point;
    btVector3 normal;
  };
  const QueryFilter& filter;
  std::vector<Hit> hits;
};

// Bullet reports manifold points one at a time, and a collider can produce several. The map
// reduces them to the point closest to the centre for each collider.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const btCollisionObject* probe, const btVector3& center, const QueryFilter& f)
      : probe(probe), center(center), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(proxy, filter); }
  // Contact distance is negative while shapes penetrate. With a tolerance of 0.0001, a distance of
  // -0.00005 is dropped as touching and -0.002 counts as overlap.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Touching is not overlapping.
    if (cp.getDistance() >= -BulletScene::kTouchTolerance) return 0;
    // The probe can arrive on either side of the pair, so the wrapper, child index and surface
    // point must all be taken from the side that is not the probe.
    const bool probeIs0 = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeIs0 ? w1 : w0;
    ColliderRecord* rec =
        BulletScene::Resolve(other->getCollisionObject(), other->getCollisionShape(), probeIs0 ? index1 : index0);
    if (!BulletScene::Passes(rec, filter)) return 0;
    const btVector3 point = probeIs0 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    const float d = (point - center).length();
    // The first contact inserts and later ones replace it when closer: distances 0.8, 0.5, 0.6
    // leave 0.5. The normal stays zero here; SphereSweep works out its own where it needs one.
    auto [it, added] = nearest.try_emplace(rec, Candidate{rec, d, FromBt(point), Vec3(0.0f)});
    if (!added && d < it->second.distance) it->second = Candidate{rec, d, FromBt(point), Vec3(0.0f)};
    return 0;
  }
  const btCollisionObject* probe;
  btVector3 center;
  const QueryFilter& filter;
  std::unordered_map<ColliderRecord*, Candidate> nearest;
};

// Equal distances are ordered by collider id. Without that, ties would follow the order of the
// unordered map or the unstable sort and could differ between runs.
bool Nearer(const Candidate& x, const Candidate& y) {
  if (x.distance != y.distance) return x.distance < y.distance;
  return x.rec->collider->Id() < y.rec->collider->Id();
}

// One hit per collider (the nearest), sorted, cut to the limit.
std::vector<RaycastHit> Finish(std::vector<Candidate>& candidates, size_t limit) {
  std::sort(candidates.begin(), candidates.end(), Nearer);
  std::vector<RaycastHit> out;
  std::vector<ColliderRecord*> seen;
  for (const Candidate& c : candidates) {
    if (out.size() >= limit) break;
    // Candidates are sorted, so the first one met for a record is its nearest and later ones can
    // be skipped. With A at 2, B at 3, A at 5, C at 6 and a limit of 2, the result is A and B.
    if (std::find(seen.begin(), seen.end(), c.rec) != seen.end()) continue;
    seen.push_back(c.rec);
    RaycastHit hit;
    hit.point = c.point;
    hit.normal = c.normal;
    hit.distance = c.distance;
    hit.collider = c.rec->collider;
    out.push_back(hit);
  }
  return out;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A vector too short to have a direction becomes zero instead of being divided by almost nothing.
Vec3 SafeNormalize(const btVector3& v) {
  const float len = v.length();
  return len > 1e-12f ? FromBt(v / len) : Vec3(0.0f);
}
}  // namespace

std::vector<RaycastHit> BulletScene::Ray(const Vec3& origin, const Vec3& direction, float maxDistance,
                                         const QueryFilter& filter, bool closestOnly) {
  const float len = glm::length(direction);
  // The comparisons are negated so that NaN also ends here: NaN > 1e-12f is false, and its
  // negation is true. An infinite maxDistance is accepted and shortened to the query limit below.
  if (!(len > 1e-12f) || !(maxDistance > 0) || filter.maxHits == 0 || !Finite(origin) || !Finite(direction)) return {};
  const Vec3 dir = direction / len;
  const float reach = std::min(maxDistance, kMaxQueryDistance);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  AllRays rays(filter);
  dynamics->rayTest(from, to, rays);
  std::vector<Candidate> candidates;
  // Hits are rejected before Finish runs, so the closest form moves on to the next collider
  // instead of returning nothing.
  for (const auto& h : rays.hits) {
    const Vec3 normal = SafeNormalize(h.normal);
    // A ray that starts inside a collider leaves it through its back: no hit.
    if (glm::dot(normal, dir) > 1e-6f || ContainsPoint(*h.rec, from)) continue;
    // Fractions refer to the segment actually cast, so they scale by reach and not by maxDistance.
    // With a reach of 50, a fraction of 0.2 is 10 units from the origin.
    candidates.push_back({h.rec, h.fraction * reach, origin + dir * (h.fraction * reach), normal});
  }
  return Finish(candidates, closestOnly ? 1 : filter.maxHits);
}

std::vector<std::pair<ColliderRecord*, RaycastHit>> BulletScene::SphereOverlaps(const Vec3& center, float radius,
                                                                                const QueryFilter& filter) {
  if (!Finite(center) || !std::isfinite(radius)) return {};
  // A zero or negative radius becomes a tiny sphere, so the query then acts almost like a point
  // test.
  btSphereShape sphere(std::max(radius, 1e-6f));
  // The probe is never added to the world. It lives on the stack together with its shape, and
  // contactTest just borrows both for the call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Overlaps overlaps(&probe, ToBt(center), filter);
  dynamics->contactTest(&probe, overlaps);
  std::vector<Candidate> found;
  for (auto& [rec, c] : overlaps.nearest) found.push_back(c);
  std::sort(found.begin(), found.end(), Nearer);
  std::vector<std::pair<ColliderRecord*, RaycastHit>> out;
  for (const Candidate& c : found) {
    if (out.size() >= filter.maxHits) break;
    RaycastHit hit;
    hit.point = c.point;
    hit.distance = c.distance;
    hit.collider = c.rec->collider;
    out.emplace_back(c.rec, hit);
  }
  return out;
}

std::vector<RaycastHit> BulletScene::SphereSweep(const Vec3& origin, float radius, const Vec3& direction,
                                                 float maxDistance, const QueryFilter& filter, bool closestOnly) {
  if (filter.maxHits == 0 || !Finite(origin) || !std::isfinite(radius)) return {};
  if (!(radius > 0)) return Ray(origin, direction, maxDistance, filter, closestOnly);
  const float len = glm::length(direction);
  // A missing length or an unusable direction does not fail the call; it turns the sweep into an
  // overlap test at the origin.
  const bool zeroLength = !(len > 1e-12f) || !(maxDistance > 0) || !Finite(direction);
  const Vec3 dir = zeroLength ? Vec3(0.0f) : direction / len;

  // The limit is lifted because this list also serves to exclude colliders below. If it were cut
  // to maxHits, a collider the sphere starts in could be missing from it and come back as an
  // ordinary sweep hit.
  QueryFilter all = filter;
  all.maxHits = std::numeric_limits<size_t>::max();
  auto starting = SphereOverlaps(origin, radius, all);

  std::vector<Candidate> candidates;
  // Shapes the sphere starts in: hits at distance 0 for the all-hits form and for a zero-length
  // sweep (which acts as an overlap); the closest form of a real sweep skips them.
  if (zeroLength || !closestOnly) {
    for (auto& [rec, hit] : starting) {
      // A real sweep reports a starting overlap as facing straight back along the motion. Without
      // a direction, the normal runs from the contact point to the centre, or is zero when the two
      // coincide.
      Vec3 normal = -dir;
      if (zeroLength) {
        const Vec3 away = origin - hit.point;
        normal = glm::length(away) > 1e-6f ? glm::normalize(away) : Vec3(0.0f);
      }
      candidates.push_back({rec, 0.0f, hit.point, normal});
    }
  }
  if (!zeroLength) {
    const float reach = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
    AllSweeps sweeps(filter);
    dynamics->convexSweepTest(&sphere, from, to, sweeps, 0.0f);
    for (const auto& h : sweeps.hits) {
      // These colliders were either added above at distance 0 or are to be left out of the closest
      // form, so the sweep's own hit on them is dropped in both cases.
      const bool startedInside =
          std::any_of(starting.begin(), starting.end(), [&](const auto& s) { return s.first == h.rec; });
      if (startedInside) continue;
      candidates.push_back({h.rec, h.fraction * reach, FromBt(h.point), SafeNormalize(h.normal)});
    }
  }
  // Starting overlaps all have distance 0, so among them the lowest collider id comes first, and a
  // closest zero-length sweep returns that one.
  return Finish(candidates, closestOnly ? 1 : filter.maxHits);
}

}  // namespace engine::detail

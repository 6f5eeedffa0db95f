// Query rules: start inside, tangent spheres, initial overlaps, sort order, triggers, masks, own colliders.
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Runs ray casts, sphere sweeps, overlaps and checks against one fixed scene and compares the
// results with numbers worked out from its geometry. SetUp builds the scene for each test. In the
// table test a QueryCase goes to Run, which fills a QueryFilter, makes the call its Kind selects
// and returns the answer as a list of RaycastHit, so that one loop can check all kinds. The other
// tests call the physics world directly. Expected names and distances follow from the positions in
// SetUp, so a change there must be carried into them.
enum class Kind { Ray, RayAll, SphereCast, SphereCastAll, Overlap, Check };

// Rows in the table fill these fields by position, so a field added in the middle shifts the
// values after it. The fields from mask on have defaults, and a row that changes a late one must
// spell out those before it, as the maxHits rows do.
struct QueryCase {
  const char* name;
  Kind kind;
  Vec3 origin;
  Vec3 direction;
  float radius;
  float maxDistance;
  // A Check that succeeds has no collider to name, so it is written as one empty name; a failed
  // one is an empty list.
  std::vector<std::string> expected;  // node names, in result order
  std::vector<float> distances;       // for casts: expected distance of each result
  LayerMask mask = LayerMask::Everything();
  bool includeTriggers = false;
  bool skipUnit = false;
  size_t maxHits = std::numeric_limits<size_t>::max();
};

// The scene every case queries:
//   Wall   box 2x2x1 at z 5 (faces at z 4.5 and 5.5)      Ball  sphere r 1 at z 10 (front at z 9)
//   Zone   trigger box 2x2x1 at z 2 (z 1.5 .. 2.5)        Ground box on layer Ground, top at y -4.5
//   Unit   kinematic body with a capsule at x 5           Back  box at x 5, z 3 (front at z 2.5)
//   LowId / HighId  two boxes around one another at x -10, fronts both at z 4.5 (HighId made second)
//   MeshFloor  a 4x4 one-sided quad facing up at x 30, y 0
class QueriesTest : public ::testing::Test, public PhysicsFixture {
 protected:
  void SetUp() override {
    Box("Wall", {0, 0, 5}, {2, 2, 1});
    Sphere("Ball", {0, 0, 10}, 1);
    // Lies between the origin and Wall: with triggers on, a forward ray stops here at 1.5,
    // otherwise it goes on to 4.5.
    Box("Zone", {0, 0, 2}, {2, 2, 1})->GetComponent<BoxCollider>()->isTrigger = true;
    // A sphere of radius 1 at y -3.5 just touches the top of this box, and one at y -3.51 enters
    // it by 0.01.
    Box("Ground", {0, -5, 0}, {20, 1, 20}, LayerMask::NameToLayer("Ground"));
    unit = Body(Capsule("Unit", {5, 0, 0}, 0.5f, 2), 1, true);
    Box("Back", {5, 0, 3}, {1, 1, 1});
    // LowId must be made before HighId, because the tie-break row expects the older of two equally
    // distant boxes first.
    Box("LowId", {-10, 0, 5}, {1, 1, 1});
    Box("HighId", {-10, 0, 5}, {3, 3, 1});
    Node* mesh = World().CreateNode("MeshFloor");
    mesh->SetPosition({30, 0, 0});
    // The order of the indices decides the facing. The first triangle's edges are (0, 0, 4) and
    // (4, 0, 4), whose cross product (0, 16, 0) points up; reversed indices would swap the
    // outcomes of the two mesh rows.
    mesh->AddComponent<MeshCollider>()->SetMesh({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, {0, 1, 2, 0, 2, 3});
  }

  // Single-hit calls add their hit only when they return true, so a miss of any kind ends up as an
  // empty list.
  std::vector<RaycastHit> Run(const QueryCase& c) {
    QueryFilter f;
    f.mask = c.mask;
    f.includeTriggers = c.includeTriggers;
    f.skipBody = c.skipUnit ? unit : nullptr;
    f.maxHits = c.maxHits;
    RaycastHit hit;
    std::vector<RaycastHit> out;
    switch (c.kind) {
      case Kind::Ray:
        if (Physics().Raycast(c.origin, c.direction, c.maxDistance, hit, f)) out.push_back(hit);
        break;
      case Kind::RayAll:
        out = Physics().RaycastAll(c.origin, c.direction, c.maxDistance, f);
        break;
      case Kind::SphereCast:
        if (Physics().SphereCast(c.origin, c.radius, c.direction, c.maxDistance, hit, f)) out.push_back(hit);
        break;
      case Kind::SphereCastAll:
        out = Physics().SphereCastAll(c.origin, c.radius, c.direction, c.maxDistance, f);
        break;
      case Kind::Overlap:
        for (Collider* col : Physics().OverlapSphere(c.origin, c.radius, f)) {
          RaycastHit h;
          h.collider = col;
          out.push_back(h);
        }
        break;
      case Kind::Check:
        if (Physics().CheckSphere(c.origin, c.radius, f)) out.emplace_back();
        break;
    }
    return out;
  }

  Rigidbody* unit = nullptr;
};

TEST_F(QueriesTest, FollowTheQueryRules) {
  const Vec3 fwd{0, 0, 1};
  const LayerMask ground = LayerMask::FromNames({"Ground"});
  const LayerMask defaults = LayerMask::FromNames({"Default"});
  // Sweep distances are the travel of the sphere's centre. From z 4 with radius 1 the sphere spans
  // z 3 to 5 and already overlaps Wall, so SphereCast passes over it and reaches Ball when the
  // centre is at 10 - 1 - 1 = 8, a distance of 4. SphereCastAll keeps Wall, at distance 0. A sweep
  // with no length or no direction reports the overlap instead.
  const std::vector<QueryCase> cases = {
      {"ray hits the nearest solid and ignores triggers", Kind::Ray, {0, 0, 0}, fwd, 0, 100, {"Wall"}, {4.5f}},
      {"ray sees a trigger when asked",
       Kind::Ray,
       {0, 0, 0},
       fwd,
       0,
       100,
       {"Zone"},
       {1.5f},
       LayerMask::Everything(),
       true},
      {"ray all is sorted by distance", Kind::RayAll, {0, 0, 0}, fwd, 0, 100, {"Wall", "Ball"}, {4.5f, 9}},
      {"ray all with triggers",
       Kind::RayAll,
       {0, 0, 0},
       fwd,
       0,
       100,
       {"Zone", "Wall", "Ball"},
       {1.5f, 4.5f, 9},
       LayerMask::Everything(),
       true},
      {"ray stops at its length", Kind::Ray, {0, 0, 0}, fwd, 0, 4.4f, {}, {}},
      {"unnormalised direction measures along the unit ray", Kind::Ray, {0, 0, 0}, {0, 0, 7}, 0, 100, {"Wall"}, {4.5f}},
      {"ray starting inside a box does not hit it", Kind::Ray, {0, 0, 5}, fwd, 0, 100, {"Ball"}, {4}},
      {"ray all starting inside a box skips it", Kind::RayAll, {0, 0, 5}, fwd, 0, 100, {"Ball"}, {4}},
      {"ray starting inside a sphere hits what lies beyond", Kind::Ray, {0, 0, 10}, -fwd, 0, 100, {"Wall"}, {4.5f}},
      {"ray starting inside a capsule does not hit it", Kind::Ray, {5, 0, 0}, fwd, 0, 100, {"Back"}, {2.5f}},
      {"mask leaves out other layers", Kind::Ray, {0, 0, 0}, fwd, 0, 100, {}, {}, ground},
      {"mask picks its layer", Kind::Ray, {0, 0, 0}, {0, -1, 0}, 0, 100, {"Ground"}, {4.5f}, ground},
      {"default mask misses the ground", Kind::Ray, {0, 0, 0}, {0, -1, 0}, 0, 100, {}, {}, defaults},
      {"ray hits another body's collider", Kind::Ray, {5, 0, -3}, fwd, 0, 100, {"Unit"}, {2.5f}},
      {"own body's colliders are skipped",
       Kind::Ray,
       {5, 0, -3},
       fwd,
       0,
       100,
       {"Back"},
       {5.5f},
       LayerMask::Everything(),
       false,
       true},
      {"mesh is hit from the front", Kind::Ray, {30, 5, 0}, {0, -1, 0}, 0, 100, {"MeshFloor"}, {5}},
      {"mesh is not hit from behind", Kind::Ray, {30, -5, 0}, {0, 1, 0}, 0, 100, {}, {}},
      {"sphere cast skips what it starts in", Kind::SphereCast, {0, 0, 4}, fwd, 1, 100, {"Ball"}, {4}},
      {"sphere cast all reports a start overlap at 0",
       Kind::SphereCastAll,
       {0, 0, 4},
       fwd,
       1,
       100,
       {"Wall", "Ball"},
       {0, 4}},
      {"sphere cast all breaks distance ties by id",
       Kind::SphereCastAll,
       {-10, 0, 0},
       fwd,
       1,
       100,
       {"LowId", "HighId"},
       {3.5f, 3.5f}},
      {"sphere cast all keeps the nearest within its limit",
       Kind::SphereCastAll,
       {0, 0, 0},
       fwd,
       0.5f,
       100,
       {"Wall"},
       {4},
       LayerMask::Everything(),
       false,
       false,
       1},
      {"zero-length sweep acts as an overlap", Kind::SphereCastAll, {0, 0, 4}, fwd, 1, 0, {"Wall"}, {0}},
      {"zero-direction sweep acts as an overlap", Kind::SphereCast, {0, 0, 4}, {0, 0, 0}, 1, 10, {"Wall"}, {0}},
      {"tangent sphere does not overlap", Kind::Overlap, {0, -3.5f, 0}, {}, 1, 0, {}, {}, ground},
      {"slightly deeper sphere overlaps", Kind::Overlap, {0, -3.51f, 0}, {}, 1, 0, {"Ground"}, {}, ground},
      {"tangent sphere does not check", Kind::Check, {0, -3.5f, 0}, {}, 1, 0, {}, {}, ground},
      {"overlapping sphere checks", Kind::Check, {0, -3.51f, 0}, {}, 1, 0, {""}, {}, ground},
      {"overlap lists the nearest first", Kind::Overlap, {0, 0, 7.5f}, {}, 3, 0, {"Ball", "Wall"}, {}},
      {"overlap keeps the nearest within its limit",
       Kind::Overlap,
       {0, 0, 7.5f},
       {},
       3,
       0,
       {"Ball"},
       {},
       LayerMask::Everything(),
       false,
       false,
       1},
      {"overlap ignores triggers", Kind::Overlap, {0, 0, 2}, {}, 0.1f, 0, {}, {}},
      {"overlap sees triggers when asked",
       Kind::Overlap,
       {0, 0, 2},
       {},
       0.1f,
       0,
       {"Zone"},
       {},
       LayerMask::Everything(),
       true},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hits = Run(c);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits)
      names.push_back(h.GetCollider() != nullptr ? h.GetCollider()->GetNode().Name() : "");
    EXPECT_EQ(names, c.expected);
    // Stops at the shorter list, so a missing hit fails the name check above without reading past
    // the end.
    for (size_t i = 0; i < c.distances.size() && i < hits.size(); ++i)
      EXPECT_NEAR(hits[i].distance, c.distances[i], 2e-3);
  }
}

TEST_F(QueriesTest, UnusableArgumentsFindNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  RaycastHit hit;
  // A ray needs a direction, unlike the zero-direction sweep in the table, which still acts as an
  // overlap.
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
  EXPECT_FALSE(Physics().Raycast({nan, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, -1, hit));
  EXPECT_FALSE(Physics().SphereCast({0, 0, nan}, 1, {0, 0, 1}, 100, hit));
  EXPECT_TRUE(Physics().OverlapSphere({0, 0, 5}, nan).empty());
  // An endless ray is fine.
  ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, inf, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
}

TEST_F(QueriesTest, RayHitReportsPointNormalAndBody) {
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({5, 0, -3}, {0, 0, 1}, 100, hit));
  // The capsule at z 0 has radius 0.5, so its near side is at z -0.5 and the normal there points
  // back along the ray.
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3);
  EXPECT_EQ(hit.GetRigidbody(), unit);
  EXPECT_EQ(&hit.GetCollider()->GetNode(), World().FindNode("Unit"));
}

// The distance and the point measure different things: the centre travels 5 - 0.5 - 0.5 = 4, while
// the point is where the sphere touches Wall, at z 4.5, one radius further on.
TEST_F(QueriesTest, SweepHitPointIsOnTheSurface) {
  RaycastHit hit;
  ASSERT_TRUE(Physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.GetCollider()->GetNode().Name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 2e-3);
  EXPECT_NEAR(hit.point.z, 4.5f, 2e-3);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3);
}

}  // namespace

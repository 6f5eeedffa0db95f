// Nodes: transforms, re-parenting, lookups, pools.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Pool.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Compares each axis within 0.0001, as rotations leave rounding errors, and prints both vectors on
// failure because the condition alone would show only false.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                         << b.y << "," << b.z;
}

struct Tagged : Component {};

TEST(NodeTest, WorldPoseComposesThroughParents) {
  HeadlessWorld world;
  Node* parent = world->CreateNode("p");
  Node* child = world->CreateNode("c", parent);
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 degrees to (2, 0,
  // 0), then moved by (10, 0, 0).
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->InverseTransformPoint(child->Position()), {0, 0, 0});
  ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(child->Forward(), {1, 0, 0});
}

TEST(NodeTest, ReparentKeepsWorldPoseUnlessAskedNot) {
  HeadlessWorld world;
  Node* a = world->CreateNode("a");
  Node* b = world->CreateNode("b");
  Node* n = world->CreateNode("n");
  a->SetPosition({1, 2, 3});
  b->SetPosition({-5, 0, 0});
  b->SetEulerAngles({0, 45, 0});
  n->SetParent(a);
  n->SetPosition({4, 4, 4});
  const Quat rotation = n->Rotation();
  n->SetParent(b);
  ExpectNear(n->Position(), {4, 4, 4});
  // The dot product of two unit quaternions is 1 when they hold the same rotation.
  EXPECT_NEAR(glm::dot(rotation, n->Rotation()), 1.0f, 1e-4);
  // With false the local values stay and the world pose changes, so the expected position is the
  // unchanged local one seen through the new parent.
  n->SetParent(a, false);
  ExpectNear(n->Position(), a->TransformPoint(n->LocalPosition()));
}

TEST(NodeTest, EulerAnglesRoundTrip) {
  const std::vector<Vec3> cases = {{0, 0, 0}, {30, 0, 0}, {0, 200, 0}, {10, 20, 30}, {350, 90, 5}};
  for (const Vec3& e : cases) {
    const Quat q = QuatFromEuler(e);
    // Several sets of angles can describe one rotation, so the rotations are compared and not the
    // numbers. The absolute value is needed because q and -q turn things the same way.
    EXPECT_NEAR(std::abs(glm::dot(q, QuatFromEuler(EulerFromQuat(q)))), 1.0f, 1e-4);
  }
}

TEST(NodeTest, FindsByNamePathAndType) {
  HeadlessWorld world;
  Node* root = world->CreateNode("Root");
  Node* a = world->CreateNode("A", root);
  Node* b = world->CreateNode("B", a);
  b->AddComponent<Tagged>();
  EXPECT_EQ(root->Find("A/B"), b);
  EXPECT_EQ(root->FindDeep("B"), b);
  // FindChild looks at direct children only, and B is a grandchild; FindDeep above does reach it.
  EXPECT_EQ(root->FindChild("B"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Tagged>(), b->GetComponent<Tagged>());
  EXPECT_EQ(b->GetComponentInParent<Tagged>(), b->GetComponent<Tagged>());
  a->SetActive(false);
  // B itself is still switched on, but its parent is not, so the search passes over it unless
  // inactive nodes are asked for.
  EXPECT_EQ(root->GetComponentInChildren<Tagged>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Tagged>(true), nullptr);
  EXPECT_EQ(b->Path(), "Root/A/B");
}

TEST(NodeTest, CachedComponentsFollowEveryChangeToTheTree) {
  HeadlessWorld world;
  Node* root = world->CreateNode("Root");
  Node* a = world->CreateNode("A", root);
  a->AddComponent<Tagged>();
  // Holds the cached list against a fresh walk that includes inactive nodes. Contents and order
  // both have to match after every change.
  auto expectFresh = [&](const char* after) {
    EXPECT_EQ(world->CachedComponents<Tagged>(), world->FindComponents<Tagged>(true)) << "after " << after;
  };
  expectFresh("the first add");
  EXPECT_EQ(world->CachedComponents<Tagged>().size(), 1u);
  Node* b = world->CreateNode("B", a);
  Tagged* onB = b->AddComponent<Tagged>();
  expectFresh("an add under a cached node");
  // Two counters, because hiding a node changes the structure but not which components exist. The
  // cached list depends on membership alone and can stay as it is.
  const uint64_t members = world->MembershipVersion(), structure = world->StructureVersion();
  a->SetActive(false);
  EXPECT_EQ(world->MembershipVersion(), members) << "hiding changes no membership";
  EXPECT_NE(world->StructureVersion(), structure) << "hiding changes the structure";
  expectFresh("hiding a node: its components stay in the list");
  EXPECT_FALSE(onB->IsActiveAndEnabled());
  a->SetActive(true);
  Node* copy = world->CreateNode("Copy", root);
  copy->AddComponent<Tagged>();
  world->CreateNode("CopyChild", copy)->AddComponent<Tagged>();
  expectFresh("a new subtree");
  // One each on A, B, Copy and CopyChild.
  EXPECT_EQ(world->CachedComponents<Tagged>().size(), 4u);
  b->SetParent(nullptr);
  expectFresh("a reparent");
  world->DestroyImmediate(onB);
  expectFresh("a component destroyed");
  world->Destroy(copy);
  // The destroy is only queued, so both lists must still contain the copy's components.
  expectFresh("a destroy asked for, the frame not over");
  world.Step(1, 0.02);
  expectFresh("a subtree destroyed at the end of the frame");
  // Of the four, one was destroyed directly and two went with the copied subtree, leaving the one
  // on A.
  EXPECT_EQ(world->CachedComponents<Tagged>().size(), 1u);
  ASSERT_EQ(world.LoadSceneText(R"({"name": "next", "nodes": [{"name": "Fresh"}]})"), "");
  world->Tick(0.02);
  expectFresh("a scene change");
  EXPECT_TRUE(world->CachedComponents<Tagged>().empty());
}

TEST(NodeTest, PoolReusesReleasedClones) {
  HeadlessWorld world;
  Node* original = world->CreateNode("Bullet");
  Pool pool(original);
  Node* first = pool.Get({1, 0, 0}, Quat(1, 0, 0, 0));
  Node* second = pool.Get({2, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_NE(first, second);
  pool.Release(first);
  EXPECT_EQ(pool.FreeCount(), 1u);
  Node* third = pool.Get({3, 0, 0}, Quat(1, 0, 0, 0));
  // The released clone is handed out again, switched on and moved to the new place.
  EXPECT_EQ(third, first);
  EXPECT_TRUE(third->ActiveInHierarchy());
  ExpectNear(third->Position(), {3, 0, 0});
  // Size counts the clones ever made, in use or free; the third request made none.
  EXPECT_EQ(pool.Size(), 2u);
}

}  // namespace

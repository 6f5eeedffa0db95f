// Nodes and the simulation agree: moved, re-parented, scaled, enabled and loaded colliders and bodies.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/RegisterPhysics.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Checks that colliders and bodies in the simulation follow changes made to nodes, and that nodes
// receive the poses the simulation works out. The usual pattern is to change a node or component,
// let the simulation take it in through Steps, world.Step or SyncTransforms, and then probe with a
// ray; ForwardHit is the short form of that probe. Some checks query with no step in between,
// because enabling, disabling and re-parenting must show at once. The last tests cover bodies that
// come from scene text or Instantiate, and broken mesh data.
class SyncTest : public ::testing::Test, public PhysicsFixture {
 protected:
  // Distance along +z from the origin to the first thing hit, or -1.
  float ForwardHit(const Vec3& from = {0, 0, 0}) {
    RaycastHit hit;
    // A real hit cannot have a negative distance, so -1 stands clearly for nothing found within
    // 100 units.
    return Physics().Raycast(from, {0, 0, 1}, 100, hit) ? hit.distance : -1;
  }
};

TEST_F(SyncTest, QueriesSeeAMoveAtTheNextFrameOrAfterSyncTransforms) {
  Node* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  EXPECT_NEAR(ForwardHit(), 4.5f, 1e-3);
  wall->SetPosition({0, 0, 8});
  // With no step or frame in between, this call is what brings the move into the queries: the
  // front face goes from z 4.5 to 7.5.
  Physics().SyncTransforms();
  EXPECT_NEAR(ForwardHit(), 7.5f, 1e-3);
  // Time scale 0: no step runs, yet the next frame takes the move in.
  World().SetTimeScale(0);
  wall->SetPosition({0, 0, 12});
  world.Step(1);
  EXPECT_NEAR(ForwardHit(), 11.5f, 1e-3);
}

TEST_F(SyncTest, KinematicChildFollowsItsMovingParent) {
  Node* rig = World().CreateNode("Rig");
  Node* door = Box("Door", {0, 0, 5}, {1, 1, 1});
  door->SetParent(rig);
  Body(door, 1, true);
  Steps(1);
  // Only the parent moves; the door goes along from z 5 to 8, and its collider's front face has to
  // arrive at 7.5.
  rig->SetPosition({0, 0, 3});
  Steps(1);
  EXPECT_NEAR(door->Position().z, 8, 1e-5);
  EXPECT_NEAR(ForwardHit(), 7.5f, 1e-3);
}

TEST_F(SyncTest, ReparentingKeepsTheWorldPose) {
  Node* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  Node* pivot = World().CreateNode("Pivot");
  pivot->SetPosition({3, 1, -2});
  pivot->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(ForwardHit(), 4.5f, 1e-3);
  // The pivot is offset and turned, so keeping the world pose means working out a new local one.
  // The ray checks this before and after a step, so neither the node change nor the later sync may
  // shift the wall.
  wall->SetParent(pivot);
  EXPECT_NEAR(ForwardHit(), 4.5f, 1e-3);
  Steps(1);
  EXPECT_NEAR(ForwardHit(), 4.5f, 1e-3);
}

TEST_F(SyncTest, ColliderMovedUnderABodyBecomesPartOfIt) {
  Node* crate = Sphere("Crate", {0, 10, 0}, 0.5f);
  Body(crate, 1);
  Node* handle = Box("Handle", {0, 10, 1}, {0.2f, 0.2f, 0.2f});
  handle->SetParent(crate);
  Steps(10);
  EXPECT_LT(handle->Position().y, 9.9f);
  EXPECT_EQ(handle->GetComponent<Collider>()->AttachedRigidbody(), crate->GetComponent<Rigidbody>());
  // Its ray hit moves with the body.
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, handle->Position().y, -5}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.GetRigidbody(), crate->GetComponent<Rigidbody>());
}

TEST_F(SyncTest, ChildColliderMovingAgainstItsBodyIsFollowed) {
  Node* unit = World().CreateNode("Unit");
  Body(unit, 1, true);
  Box("Torso", {0, 0, 0}, {1, 1, 1})->SetParent(unit);
  Node* arm = Box("Arm", {0, 0, 3}, {0.5f, 0.5f, 0.5f});
  arm->SetParent(unit);
  Steps(1);
  RaycastHit hit;
  for (float x : {2.0f, 4.0f}) {
    SCOPED_TRACE(x);
    // The body stays at the origin, so the arm's local position is also its world position. Two
    // different x values show that it is followed more than once.
    arm->SetLocalPosition({x, 0, 3});
    Steps(1);
    ASSERT_TRUE(Physics().Raycast({x, 5, 3}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.GetCollider()->GetNode().Name(), "Arm");
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3);
    // Nothing may be left where the arm began, at x 0 and z 3; Torso only reaches z 0.5.
    EXPECT_FALSE(Physics().Raycast({0, 5, 3}, {0, -1, 0}, 10, hit));
  }
}

TEST_F(SyncTest, DynamicBodyWritesItsPoseAndCanBeTeleported) {
  Node* ball = Sphere("Ball", {0, 10, 0}, 0.5f);
  Rigidbody* body = Body(ball, 1);
  Steps(10);
  EXPECT_LT(ball->Position().y, 10);
  // The body is dynamic, yet a position set from outside replaces the simulated one. Clearing the
  // velocity removes the fall so far, and one new step then adds only 9.81 * 0.02 * 0.02, about
  // 0.004.
  ball->SetPosition({0, 50, 0});
  body->SetVelocity({0, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball->Position().y, 50 - 9.81f * 0.02f * 0.02f, 1e-4);
}

TEST_F(SyncTest, ScaleResizesTheCollider) {
  Node* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  wall->SetLocalScale({1, 1, 4});
  Physics().SyncTransforms();
  EXPECT_NEAR(ForwardHit(), 3.0f, 1e-3);
  // Size and scale multiply: a depth of 2 times a scale of 4 gives 8, so the front face is at 5 -
  // 4 = 1. The earlier size of 1 gave 5 - 2 = 3.
  wall->GetComponent<BoxCollider>()->size = {1, 1, 2};
  Steps(1);
  EXPECT_NEAR(ForwardHit(), 1.0f, 1e-3);
}

// Disabling and deactivating must show in the very next query, but the destroyed node is checked
// only after a step.
TEST_F(SyncTest, DisabledInactiveAndDestroyedCollidersAreGone) {
  Node* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  auto* box = wall->GetComponent<BoxCollider>();
  box->SetEnabled(false);
  EXPECT_EQ(ForwardHit(), -1);
  box->SetEnabled(true);
  EXPECT_NEAR(ForwardHit(), 4.5f, 1e-3);
  wall->SetActive(false);
  EXPECT_EQ(ForwardHit(), -1);
  wall->SetActive(true);
  EXPECT_NEAR(ForwardHit(), 4.5f, 1e-3);
  wall->Destroy();
  Steps(1);
  EXPECT_EQ(ForwardHit(), -1);
}

TEST_F(SyncTest, TurningABodyKinematicAndBackKeepsItsColliders) {
  Floor();
  Node* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Rigidbody* body = Body(crate, 1, true);
  Steps(20);
  EXPECT_NEAR(crate->Position().y, 3, 1e-5);
  body->isKinematic = false;
  Steps(100);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.05f);
  // Destroys only the component, so the node and its BoxCollider live on.
  body->Destroy();
  Steps(1);
  // Without its body the collider stays as a static one.
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 0.5f, -5}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.GetCollider()->GetNode().Name(), "Crate");
  EXPECT_EQ(hit.GetRigidbody(), nullptr);
}

TEST_F(SyncTest, BodyWithoutCollidersStillFalls) {
  Floor();
  Node* piece = Box("Piece", {0, 0.5f, 0}, {1, 1, 1});
  Body(piece, 1);
  Steps(300);
  ASSERT_NEAR(piece->Position().y, 0.5f, 0.05f);
  ASSERT_TRUE(piece->GetComponent<Rigidbody>()->IsSleeping());
  // A collapsing floor piece drops its collider and falls through what it stood on.
  piece->GetComponent<BoxCollider>()->SetEnabled(false);
  // The sleeping body has to wake when its collider goes. Twenty-five steps cover 9.81 * 0.02 *
  // 0.02 * 325, about 1.28, which takes it from 0.5 to near -0.78.
  Steps(25);
  EXPECT_LT(piece->Position().y, -0.5f);
  EXPECT_EQ(Physics().RaycastAll({0, 10, 0}, {0, -1, 0}, 100).size(), 1u);  // the floor only
}

TEST_F(SyncTest, SceneFilesDeclareBodiesAndColliders) {
  RegisterPhysicsComponents();
  const std::string error = world.LoadSceneText(R"({
    "name": "Loaded",
    "nodes": [
      {"name": "Ground", "layer": 8, "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 0.8}]},
      {"name": "Crate", "position": [0, 2, 0],
       "components": [{"type": "Rigidbody", "mass": 3, "drag": 0.5, "constraints": 56},
                      {"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 1, "center": [0, 0.5, 0]}]},
      {"name": "Zone", "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true, "layer": 12}]},
      {"name": "Slab", "position": [5, 0, 0],
       "components": [{"type": "MeshCollider", "vertices": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1]], "indices": [0, 1, 2]}]}
    ]})");
  ASSERT_EQ(error, "");
  auto* body = World().FindNode("Crate")->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass, 3);
  // The scene text gives the constraints as the number 56, which must match the flag used in code.
  EXPECT_EQ(body->constraints, BodyConstraint::FreezeRotation);
  EXPECT_TRUE(World().FindNode("Zone")->GetComponent<SphereCollider>()->isTrigger);
  Steps(100);
  // The capsule's bottom (centre 0.5 up, half height 0.5) rests on the ground.
  EXPECT_NEAR(World().FindNode("Crate")->Position().y, 0, 0.05f);
  RaycastHit hit;
  EXPECT_TRUE(Physics().Raycast({5.5f, 1, 0.5f}, {0, -1, 0}, 5, hit));

  const std::string bad = world.LoadSceneText(R"({"name": "Bad", "nodes": [
      {"name": "Crate", "components": [{"type": "Rigidbody", "mass": "heavy"}]}]})");
  EXPECT_NE(bad.find("Crate"), std::string::npos);
  EXPECT_NE(bad.find("mass"), std::string::npos);
}

TEST_F(SyncTest, CopiesOfABodyKeepItsSettingsAndSimulateOnTheirOwn) {
  RegisterPhysicsComponents();
  Floor();
  Node* original = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody* body = Body(original, 4);
  // Set on the live component after Body configured it, so the copy has to take the current values
  // and not the first settings.
  body->drag = 2;
  Node* copy = World().Instantiate(*original, {3, 5, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Rigidbody>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->mass, 4);
  EXPECT_FLOAT_EQ(copied->drag, 2);
  Steps(150);
  EXPECT_NEAR(copy->Position().x, 3, 0.01f);
  EXPECT_NEAR(copy->Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(original->Position().x, 0, 0.01f);
}

TEST_F(SyncTest, BrokenMeshDataIsReportedAndCollidesWithNothing) {
  testing_support::LogCapture log(engine::log::Level::Error);
  Node* n = World().CreateNode("Slab");
  auto* mesh = n->AddComponent<MeshCollider>();
  EXPECT_EQ(mesh->Validate(), "");
  mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  // With two vertices the valid indices are 0 and 1, so the third entry, at position 2 with value
  // 2, is out of range.
  EXPECT_NE(mesh->Validate().find("index 2 is 2"), std::string::npos);
  RaycastHit hit;
  EXPECT_FALSE(Physics().Raycast({0.2f, 1, 0.1f}, {0, -1, 0}, 5, hit));
  EXPECT_EQ(log.Count("mesh collider on 'Slab' is ignored"), 1u);
  Steps(3);
  // Further steps must not log the same problem again.
  EXPECT_EQ(log.Count("mesh collider on 'Slab' is ignored"), 1u);
}

}  // namespace

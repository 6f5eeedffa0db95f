// Bodies: force modes, accumulation between steps, time scale 0, drag, gravity, constraints, sleep,
// kinematic platforms and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Steps bodies for a known number of fixed steps of 0.02 s and compares velocity, position, sleep
// state or ray hits with values worked out by hand. Tests build nodes and bodies with the
// inherited helpers, push them through AddForce or the Pusher component, and read them back after
// stepping. Table tests create a separate PhysicsFixture for each row, and RunPile creates one for
// each run, so that no body from an earlier case is left in the world. HashPoses reduces a
// finished pile to one number for the repeatability test.
class RigidbodyTest : public ::testing::Test, public PhysicsFixture {};

// Adds the same force from each fixed step, the way step code does.
struct Pusher : Component {
  // Must be set before the next fixed step, because OnStep dereferences it directly.
  Rigidbody* body = nullptr;
  Vec3 force{0.0f};
  ForceMode mode = ForceMode::Force;
  void OnStep() override { body->AddForce(force, mode); }
};

// With 2 kg and 10 along x, Force adds 10 / 2 * 0.02 = 0.1 to the velocity in each step and
// Acceleration adds 10 * 0.02 = 0.2, while Impulse adds 10 / 2 = 5 once and VelocityChange adds 10
// whatever the mass.
TEST_F(RigidbodyTest, ForceModesOnAKnownMassOverKnownSteps) {
  struct Case {
    const char* name;
    ForceMode mode;
    // True for modes that act over time and are applied by a Pusher in each step; false for
    // one-off modes, given once before the first step.
    bool everyStep;
    float velocity;  // after five steps of 0.02 s on 2 kg, pushing with 10 along x
    float distance;
  };
  // Each step: v += dv, then x += v * dt.
  const Case cases[] = {
      {"force every step", ForceMode::Force, true, 0.5f, 0.02f * (0.1f + 0.2f + 0.3f + 0.4f + 0.5f)},
      {"acceleration every step", ForceMode::Acceleration, true, 1.0f, 0.02f * (0.2f + 0.4f + 0.6f + 0.8f + 1.0f)},
      {"impulse once", ForceMode::Impulse, false, 5.0f, 5 * 0.02f * 5},
      {"velocity change once", ForceMode::VelocityChange, false, 10.0f, 10 * 0.02f * 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    Node* n = f.Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* body = f.Body(n, 2);
    body->useGravity = false;
    body->angularDrag = 0;
    if (c.everyStep) {
      auto* p = n->AddComponent<Pusher>();
      p->body = body;
      p->force = {10, 0, 0};
      p->mode = c.mode;
    } else {
      body->AddForce({10, 0, 0}, c.mode);
    }
    f.Steps(5);
    EXPECT_NEAR(body->Velocity().x, c.velocity, 1e-4);
    EXPECT_NEAR(n->Position().x, c.distance, 1e-4);
    EXPECT_NEAR(n->Position().y, 10, 1e-5);
  }
}

TEST_F(RigidbodyTest, ForcesFromFrameCodeAddUpUntilTheNextStep) {
  Node* n = Sphere("Ball", {0, 10, 0}, 0.5f);
  Rigidbody* body = Body(n, 2);
  body->useGravity = false;
  world.Step(1, 0.01);  // half a step: no step runs
  body->AddForce({1, 0, 0}, ForceMode::Impulse);
  body->AddForce({1, 0, 0}, ForceMode::Impulse);
  body->AddForce({0, 0, 4}, ForceMode::Acceleration);
  EXPECT_EQ(body->Velocity().x, 0.0f);
  world.Step(1, 0.01);  // the step: both impulses and one step of acceleration
  // Two impulses of 1 on 2 kg give 2 / 2 = 1; the acceleration ignores the mass and gives 4 * 0.02
  // = 0.08.
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5);
  EXPECT_NEAR(body->Velocity().z, 4 * 0.02f, 1e-5);
  Steps(2);  // spent: nothing more is added
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5);
  EXPECT_NEAR(body->Velocity().z, 4 * 0.02f, 1e-5);
}

TEST_F(RigidbodyTest, NothingMovesWhileTheTimeScaleIsZero) {
  Node* n = Sphere("Ball", {0, 10, 0}, 0.5f);
  Rigidbody* body = Body(n, 1);
  Steps(5);
  const Vec3 before = n->Position();
  const Vec3 velocity = body->Velocity();
  const uint64_t steps = World().Time().stepCount;
  World().SetTimeScale(0);
  // Given while paused, this must be neither applied nor lost: it shows up in the first step after
  // the scale returns to 1.
  body->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  world.Step(30);
  EXPECT_EQ(World().Time().stepCount, steps);
  EXPECT_EQ(n->Position(), before);
  EXPECT_EQ(body->Velocity(), velocity);
  World().SetTimeScale(1);
  Steps(1);
  EXPECT_NEAR(body->Velocity().z, 3, 1e-5);
  EXPECT_LT(n->Position().y, before.y);
}

TEST_F(RigidbodyTest, DragGravityAndConstraintsShapeTheMotion) {
  struct Case {
    const char* name;
    BodySettings settings;
    Vec3 startVelocity;
    Vec3 velocityAfter10;
  };
  BodySettings drag;
  drag.useGravity = false;
  drag.drag = 5;
  BodySettings noGravity;
  noGravity.useGravity = false;
  BodySettings frozenY;
  frozenY.constraints = BodyConstraint::FreezePositionY;
  BodySettings falling;
  // Each step divides the velocity by 1 + 5 * 0.02 = 1.1, so ten steps leave 10 / 1.1^10, about
  // 3.86.
  const float dragged = 10 / std::pow(1 + 5 * 0.02f, 10.0f);
  const Case cases[] = {
      {"drag divides velocity each step", drag, {10, 0, 0}, {dragged, 0, 0}},
      {"gravity off floats", noGravity, {0, 0, 0}, {0, 0, 0}},
      {"frozen y does not fall but slides", frozenY, {1, 0, 0}, {1, 0, 0}},
      {"gravity pulls down", falling, {0, 0, 0}, {0, -9.81f * 0.2f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    Node* n = f.Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* body = f.Body(n, 1);
    body->Configure(c.settings);
    body->SetVelocity(c.startVelocity);
    f.Steps(10);
    EXPECT_NEAR(body->Velocity().x, c.velocityAfter10.x, 1e-3);
    EXPECT_NEAR(body->Velocity().y, c.velocityAfter10.y, 1e-3);
    EXPECT_NEAR(body->Velocity().z, c.velocityAfter10.z, 1e-3);
  }
}

TEST_F(RigidbodyTest, FrozenRotationKeepsAHitBodyUpright) {
  Floor();
  Node* n = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody* body = Body(n, 1);
  body->constraints = BodyConstraint::FreezeRotation;
  Steps(2);
  body->AddTorque({0, 0, 50}, ForceMode::Impulse);
  body->AddForce({0, 0, 5}, ForceMode::Impulse);
  Steps(20);
  EXPECT_NEAR(glm::dot(n->Up(), kUp), 1.0f, 1e-4);
  // Shows that the crate did slide, so the upright check above is not met merely by a body that
  // never moved.
  EXPECT_GT(n->Position().z, 0.1f);
}

TEST_F(RigidbodyTest, EachColliderOfABodyKeepsItsOwnLayer) {
  Floor(LayerMask::NameToLayer("Ground"));
  Node* unit = World().CreateNode("Unit");
  unit->SetPosition({0, 3, 0});
  Body(unit, 1)->constraints = BodyConstraint::FreezeRotation;
  // The shipped table lets PlayerTrigger pass through Ground; Default stands on it.
  Node* feet = Box("Feet", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, LayerMask::NameToLayer("PlayerTrigger"));
  feet->SetParent(unit);
  Node* torso = Box("Torso", {0, 3, 0}, {1, 1, 1}, LayerMask::NameToLayer("Default"));
  torso->SetParent(unit);
  Steps(150);
  // Torso reaches 0.5 below its centre and stops on the ground with the unit at y 0.5, while Feet
  // hangs one unit lower and ends inside the ground near y -0.5.
  EXPECT_NEAR(unit->Position().y, 0.5f, 0.05f);
  EXPECT_LT(feet->Position().y, 0);

  RaycastHit hit;
  QueryFilter onlyFeet;
  onlyFeet.mask = LayerMask::FromNames({"PlayerTrigger"});
  ASSERT_TRUE(Physics().Raycast({0, feet->Position().y, -5}, {0, 0, 1}, 10, hit, onlyFeet));
  EXPECT_EQ(hit.GetCollider()->GetNode().Name(), "Feet");
  EXPECT_FALSE(Physics().Raycast({0, unit->Position().y, -5}, {0, 0, 1}, 10, hit, onlyFeet));
}

TEST_F(RigidbodyTest, KinematicPlatformDoesNotCarryItsRider) {
  Node* platform = Box("Platform", {0, -0.5f, 0}, {6, 1, 6});
  Body(platform, 1, true);
  Node* rider = Box("Rider", {0, 0.5f, 0}, {1, 1, 1});
  Body(rider, 1);
  Steps(30);
  const float startX = rider->Position().x;
  for (int i = 0; i < 20; ++i) {
    // Twenty moves of 0.05 shift the platform by 1 in total. It reaches 3 to each side, so the
    // rider stays above it and would move sideways only by being carried.
    platform->SetPosition(platform->Position() + Vec3(0.05f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(platform->Position().x, 1.0f, 1e-4);
  EXPECT_NEAR(rider->Position().x, startX, 0.02f);
  EXPECT_NEAR(rider->Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, BodyAtRestSleepsAndWakesOnAForce) {
  Floor();
  Node* n = Box("Crate", {0, 0.55f, 0}, {1, 1, 1});
  Rigidbody* body = Body(n, 1);
  Steps(300);
  EXPECT_TRUE(body->IsSleeping());
  const Vec3 rest = n->Position();
  EXPECT_NEAR(rest.y, 0.5f, 0.05f);
  body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_GT(n->Position().y, rest.y);

  // The crate is moving upwards at this point, so this also shows that Sleep clears the velocity.
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->Velocity(), Vec3(0.0f));
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
}

TEST_F(RigidbodyTest, SleepingBodyFallsWhenItsSupportGoes) {
  Node* floor = Floor();
  Node* n = Box("Crate", {0, 0.55f, 0}, {1, 1, 1});
  Rigidbody* body = Body(n, 1);
  Steps(300);
  ASSERT_TRUE(body->IsSleeping());
  // Losing the support has to wake the crate. Ten steps of falling cover 9.81 * 0.02 * 0.02 * 55,
  // about 0.22, which takes it from 0.5 to just under the 0.3 limit.
  floor->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(10);
  EXPECT_LT(n->Position().y, 0.3f);
}

// Works on the raw bytes of each float, so poses are compared bit for bit and without a tolerance.
// The order of the nodes counts too, and the multiplication wraps around in 64 bits.
uint64_t HashPoses(PhysicsFixture& f, const std::vector<Node*>& nodes) {
  uint64_t h = 1469598103934665603ull;
  for (Node* n : nodes) {
    const Vec3 p = n->Position();
    const Quat q = n->Rotation();
    const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    unsigned char bytes[sizeof(values)];
    std::memcpy(bytes, values, sizeof(values));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  (void)f;
  return h;
}

uint64_t RunPile(int steps) {
  PhysicsFixture f;
  f.Floor();
  std::vector<Node*> crates;
  for (int i = 0; i < 24; ++i) {
    // Start poses, angles and masses depend only on i, so each run begins the same. Crate 5, for
    // example, starts at x -0.3, y 4, z 0.8 with mass 3.
    Node* n = f.Box("Crate" + std::to_string(i), {float(i % 4) * 0.7f - 1, 1.0f + float(i) * 0.6f, float(i % 3) * 0.4f},
                    {0.6f, 0.6f, 0.6f});
    n->SetEulerAngles({float(i) * 13, float(i) * 29, 0});
    f.Body(n, 1 + float(i % 3));
    crates.push_back(n);
  }
  f.Steps(steps);
  return HashPoses(f, crates);
}

TEST_F(RigidbodyTest, SameInputsGiveTheSamePoses) {
  const uint64_t first = RunPile(240);
  EXPECT_EQ(RunPile(240), first);
  // A shorter run must differ, which shows that the hash does follow the motion.
  EXPECT_NE(RunPile(10), first);
}

}  // namespace

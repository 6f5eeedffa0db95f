// The camera rig headless: the orbit's axes, its minimum distance against obstacles, the aim
// and follow cameras, and one live camera at a time.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/camera/AimCamera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::Vec3;

// The world makes the nodes and components, so the raw pointers below are good only while world
// lives. The player stands away from the origin at (2, 0, 5), so a pose worked out from the origin
// instead of the target fails the checks.
class CameraRig : public ::testing::Test {
 protected:
  void SetUp() override {
    target = world->CreateNode("player");
    target->SetPosition({2, 0, 5});
    engine::Node* camNode = world->CreateNode("MainCamera");
    camNode->SetTag("MainCamera");
    camera = camNode->AddComponent<engine::Camera>();
    orbit = world->CreateNode("orbit")->AddComponent<engine::FreeLookCamera>();
    orbit->follow = target;
    // Three rings with different heights and radii (0 and 2, 2 and 4, 6 and 1), so a position
    // tells which ring, or which blend of two, produced it.
    orbit->bottomHeight = 0;
    orbit->bottomRadius = 2;
    orbit->middleHeight = 2;
    orbit->middleRadius = 4;
    orbit->topHeight = 6;
    orbit->topRadius = 1;
  }
  engine::CameraBrain& Brain() { return world->GetSystem<engine::CameraBrain>(); }
  Vec3 CameraPos() { return camera->GetNode().Position(); }

  testing_support::HeadlessWorld world;
  engine::Node* target = nullptr;
  engine::Camera* camera = nullptr;
  engine::FreeLookCamera* orbit = nullptr;
};

TEST_F(CameraRig, HorizontalAxisIsTheCameraYawAroundTheTarget) {
  struct Case {
    float x;
    Vec3 offset;  // camera minus target, on the middle ring
  };
  // At yaw 90 the camera faces +X, so it stands 4 units to the -X side of the target. 450 is 90
  // plus a full turn and must give the same pose; -90 covers the negative side.
  const Case cases[] = {{0, {0, 2, -4}}, {90, {-4, 2, 0}}, {180, {0, 2, 4}}, {-90, {4, 2, 0}}, {450, {-4, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    orbit->xAxis = c.x;
    orbit->yAxis = 0.5f;
    world.Step(1);
    EXPECT_NEAR(glm::distance(CameraPos() - target->Position(), c.offset), 0.0f, 1e-3f);
    // The player's movement turns by the camera's yaw: it must equal the axis value.
    float yaw = camera->GetNode().EulerAngles().y;
    // Adding two turns keeps the operand of fmod positive, as fmod keeps the sign of its input:
    // -90 becomes 630 and then 270, while 450 becomes 1170 and then 90.
    float expected = std::fmod(c.x + 720.0f, 360.0f);
    // Compares angles across the wrap. A yaw of 359.99 against an expected 0 gives 899.99, then
    // 179.99, then -0.01, where a plain subtraction would report almost a full turn.
    EXPECT_NEAR(std::fmod(yaw - expected + 540.0f, 360.0f) - 180.0f, 0.0f, 0.05f);
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(glm::dot(camera->GetNode().Forward(), glm::normalize(target->Position() - CameraPos())), 0.999f);
  }
}

TEST_F(CameraRig, VerticalAxisRunsAcrossTheThreeRings) {
  struct Case {
    float y;
    float height;
    float radius;
  };
  // Between rings the height and radius are blended linearly: 0.25 is halfway from bottom to
  // middle, giving height (0 + 2) / 2 = 1 and radius (2 + 4) / 2 = 3. The last two cases lie
  // outside 0 to 1 and must land on the end rings.
  const Case cases[] = {{0, 0, 2}, {0.25f, 1, 3}, {0.5f, 2, 4}, {0.75f, 4, 2.5f}, {1, 6, 1}, {-1, 0, 2}, {3, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    orbit->xAxis = 0;
    orbit->yAxis = c.y;
    // A zero minimum keeps that limit from having a say in the ring positions measured here.
    orbit->minDistance = 0;
    world.Step(1);
    Vec3 d = CameraPos() - target->Position();
    EXPECT_NEAR(d.y, c.height, 1e-3f);
    // Height is dropped from the offset, since a ring's radius is measured level with the ground
    // and not along the line of sight.
    EXPECT_NEAR(glm::length(Vec3(d.x, 0, d.z)), c.radius, 1e-3f);
    // The step must write the clamped value back to yAxis: after 3 is set, the field itself has to
    // read no more than 1. Otherwise input added to it later would first have to work off the
    // excess.
    EXPECT_GE(orbit->yAxis, 0.0f);
    EXPECT_LE(orbit->yAxis, 1.0f);
  }
}

TEST_F(CameraRig, ObstaclesPullTheCameraInButNeverNearerThanTheMinimum) {
  orbit->yAxis = 0;  // straight behind at distance 2, on the ground
  orbit->minDistance = 0.8f;
  float wallAt = 1.5f;
  Vec3 castOrigin{0};
  float castRadius = 0;
  // The callback holds wallAt by reference, so the test moves the wall between steps without
  // registering a new check. An empty result means that nothing was hit within maxDistance.
  orbit->SetObstacleCheck([&](const Vec3& origin, const Vec3& dir, float radius, float maxDistance) -> std::optional<float> {
    castOrigin = origin;
    castRadius = radius;
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
    if (wallAt < maxDistance) return wallAt;
    return std::nullopt;
  });
  // The ring puts the camera at distance 2 and the wall is hit at 1.5, so the hit distance is used
  // as it is.
  world.Step(1);
  EXPECT_EQ(castOrigin, target->Position()) << "the cast goes from the look-at point towards the camera";
  EXPECT_FLOAT_EQ(castRadius, orbit->collisionRadius);
  EXPECT_NEAR(glm::distance(CameraPos(), target->Position()), 1.5f, 1e-4f);
  // A hit at 0.3 is below minDistance, so the camera stops at 0.8 even though that is beyond the
  // reported hit.
  wallAt = 0.3f;
  world.Step(1);
  EXPECT_NEAR(glm::distance(CameraPos(), target->Position()), 0.8f, 1e-4f);
  // The wall is now out of reach and the check answers nullopt. The full ring distance of 2 must
  // be back after a single step, with no easing out.
  wallAt = 10;
  world.Step(1);
  EXPECT_NEAR(glm::distance(CameraPos(), target->Position()), 2.0f, 1e-4f);
}

TEST_F(CameraRig, LooksAtItsLookAtTargetWhenItHasOne) {
  engine::Node* head = world->CreateNode("head", target);
  // As a child of the player, head sits at (2, 1.5, 5) in the world, above the point that the
  // orbit follows. Aiming at the follow target by mistake would therefore miss the tolerance of
  // about 0.8 degrees.
  head->SetLocalPosition({0, 1.5f, 0});
  orbit->lookAt = head;
  world.Step(1);
  EXPECT_GT(glm::dot(camera->GetNode().Forward(), glm::normalize(head->Position() - CameraPos())), 0.9999f);
}

TEST_F(CameraRig, OneCameraIsLiveTheHighestPriorityThenTheLatestActivated) {
  auto* aim = world->CreateNode("aim")->AddComponent<engine::AimCamera>();
  aim->follow = target;
  aim->offset = {0.5f, 1.5f, -2};
  // The tie is made on purpose. The orbit was activated in SetUp and aim just now, so only the
  // order of activation can decide.
  aim->priority = orbit->priority;
  world.Step(1);
  EXPECT_EQ(Brain().Live(), aim) << "equal priority: the one activated last";
  EXPECT_NEAR(glm::distance(CameraPos(), target->Position() + Vec3(0.5f, 1.5f, -2)), 0.0f, 1e-4f);

  aim->GetNode().SetActive(false);  // switching back is a cut: the orbit pose at once
  world.Step(1);
  EXPECT_EQ(Brain().Live(), orbit);
  // Nothing in this test sets the orbit's axes, so this offset also depends on their defaults
  // being yaw 0 and the middle ring.
  EXPECT_NEAR(glm::distance(CameraPos(), target->Position() + Vec3(0, 2, -4)), 0.0f, 1e-3f);

  // Activating aim again makes it the latest once more, which would win a tie. Raising the orbit's
  // priority to 20 shows that priority is compared before the order of activation.
  aim->GetNode().SetActive(true);
  orbit->priority = 20;
  world.Step(1);
  EXPECT_EQ(Brain().Live(), orbit);
}

TEST_F(CameraRig, AimCameraTurnsWithItsTargetAndLooksAtTheAimPoint) {
  orbit->GetNode().SetActive(false);
  auto* aim = world->CreateNode("aim")->AddComponent<engine::AimCamera>();
  engine::Node* aimPoint = world->CreateNode("aimPoint");
  aimPoint->SetPosition({20, 1, 5});
  aim->follow = target;
  aim->lookAt = aimPoint;
  aim->offset = {0, 1, -2};
  // The offset turns with the target: at yaw 90 the 2 units behind become 2 units towards -X, so
  // (2, 0, 5) leads to (0, 1, 5). The aim point has the same height and z, which makes the
  // expected view direction exactly +X.
  target->SetEulerAngles({0, 90, 0});
  world.Step(1);
  EXPECT_NEAR(glm::distance(CameraPos(), Vec3(0, 1, 5)), 0.0f, 1e-4f);
  EXPECT_GT(glm::dot(camera->GetNode().Forward(), Vec3(1, 0, 0)), 0.9999f);
  aim->follow.Reset();
  aim->lookAt.Reset();
  // The node is moved only after both handles are cleared; with follow still set, the next step
  // would place the camera from the target again.
  aim->GetNode().SetPosition({9, 9, 9});
  world.Step(1);
  EXPECT_EQ(CameraPos(), Vec3(9, 9, 9)) << "with targets cleared it stays where its node is";
}

TEST_F(CameraRig, FollowCameraClosesInAtItsSpeedLimit) {
  orbit->GetNode().SetActive(false);
  auto* follow = world->CreateNode("follow")->AddComponent<engine::FollowCamera>();
  follow->target = target;
  follow->offset = {0, 3, -6};
  follow->maxSpeed = 6;
  world.Step(1);
  EXPECT_EQ(CameraPos(), target->Position() + Vec3(0, 3, -6)) << "the first frame places it";
  target->Translate({10, 0, 0});
  // At 6 units per second a quarter of a second allows 1.5 units, so x goes from 2 to 3.5 although
  // the goal has jumped to 12.
  world.Step(1, 0.25);
  EXPECT_NEAR(CameraPos().x, 2 + 1.5f, 1e-4f);
  // Six more steps allow 9 units while 8.5 are left, so this also shows that the camera stops at
  // its goal and does not overshoot.
  world.Step(6, 0.25);
  EXPECT_NEAR(CameraPos().x, 12.0f, 1e-4f);
}

TEST_F(CameraRig, NoLiveCameraLeavesTheCameraAlone) {
  // Only the component is disabled and its node stays active, so an active node alone must not be
  // enough to make a camera live.
  orbit->SetEnabled(false);
  camera->GetNode().SetPosition({1, 2, 3});
  world.Step(1);
  EXPECT_EQ(Brain().Live(), nullptr);
  EXPECT_EQ(CameraPos(), Vec3(1, 2, 3));
}

}  // namespace

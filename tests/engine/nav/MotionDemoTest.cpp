// The motion demo scene run headless: an agent walks round a wall to its goal while a door opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavComponents.h"
#include "engine/render/RenderComponents.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Loads the motion demo into a headless world, steps it 600 frames and then checks where
// everything ended up. The three component families are registered before the load so the scene
// file's components can be created. The log capture is also opened before the load, so warnings
// from loading count as failures just like those from the run. Only the walker's sideways reach is
// sampled while stepping; the agent, the door and the hinge are judged from their final state.
TEST(MotionDemoTest, AgentReachesTheGoalRoundTheWallAndTheDoorSwingsOpen) {
  engine::RegisterNavComponents();
  engine::RegisterAnimComponents();
  engine::RegisterRenderComponents();  // the demo is drawn too
  testing_support::HeadlessWorld world;
  testing_support::LogCapture log(engine::log::Level::Warn);
  std::string error;
  auto scene = engine::LoadSceneFile(*world, engine::ContentPath("scenes/MotionDemo.json"), error);
  ASSERT_NE(scene, nullptr) << error;
  world->ReplaceActiveScene(std::move(scene));

  engine::Node* walker = world->FindNode("Walker");
  engine::Node* goal = world->FindNode("Goal");
  engine::Node* hinge = world->FindNode("Hinge");
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(goal, nullptr);
  ASSERT_NE(hinge, nullptr);
  auto* agent = walker->GetComponent<engine::NavAgent>();
  ASSERT_TRUE(agent->IsOnNavMesh());
  // Taken before the first step, since it is the reference the final pose is compared with.
  const engine::Quat closed = hinge->LocalRotation();

  float widest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    world.Step();
    // The end position says nothing about the route, so the largest distance from z = 0 on either
    // side is kept over the whole run.
    widest = std::max(widest, std::abs(walker->Position().z));
  }

  engine::Vec3 offset = walker->Position() - goal->Position();
  // Height is dropped so that only the distance along the ground is held against stoppingDistance.
  offset.y = 0;
  EXPECT_LE(glm::length(offset), agent->stoppingDistance + 0.05f);
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  EXPECT_GE(widest, 3.5f) << "the walker must go round the end of the wall";

  auto* door = world->FindNode("Door")->GetComponent<engine::Animator>();
  EXPECT_TRUE(door->IsInState("Open"));
  EXPECT_NEAR(hinge->LocalEulerAngles().y, 95.0f, 0.01f);
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot is the
  // cosine of half the angle between the poses: a 95 degree turn gives about 0.68, while 0.9 would
  // be a turn of about 52 degrees.
  EXPECT_LT(std::abs(glm::dot(closed, hinge->LocalRotation())), 0.9f) << "the door's pose must have changed";
  EXPECT_EQ(log.Lines().size(), 0u) << "the demo must run without warnings";
}

}  // namespace

// The stepped display value: equal steps, progress shares, completion and retargeting.
#include <gtest/gtest.h>

#include <vector>

#include "framework/RegisterFrameworkComponents.h"
#include "framework/components/ProgressShow.h"
#include "tests/support/HeadlessWorld.h"

using Lumo::ProgressShow;

namespace {
// Puts a ProgressShow on a node of a headless world, gives it a target and steps frames, checking
// the shown value and the callbacks. The component moves its value by one equal step a frame,
// sized when the target is set. The types are registered in SetUp because the scene text in the
// last test names the component by its type.
class ProgressShowTest : public ::testing::Test {
 protected:
  void SetUp() override { Lumo::RegisterFrameworkComponents(); }
  testing_support::HeadlessWorld world;
};
}  // namespace

TEST_F(ProgressShowTest, SixtyEqualStepsThenOneCompletion) {
  auto* show = world->CreateNode("n")->AddComponent<ProgressShow>();
  std::vector<float> shares;
  int completions = 0;
  float completedAt = -1;
  show->onProgress = [&](float, float share) { shares.push_back(share); };
  show->onComplete = [&](float v) {
    ++completions;
    completedAt = v;
  };
  show->SetTarget(120);
  // The default is 60 steps, so each frame adds 120 / 60 = 2 and 30 frames reach 60.
  world.Step(30);
  EXPECT_NEAR(show->value, 60, 1e-3);
  EXPECT_TRUE(show->IsRunning());
  EXPECT_EQ(completions, 0);
  world.Step(40);  // well past the end: nothing moves further
  EXPECT_FLOAT_EQ(show->value, 120);
  EXPECT_FALSE(show->IsRunning());
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(completedAt, 120);
  ASSERT_EQ(shares.size(), 60u);
  // Progress is reported after the step is taken, so the first share is 1/60 and the last is 1.
  EXPECT_FLOAT_EQ(shares.front(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(shares.back(), 1.0f);
}

TEST_F(ProgressShowTest, NewTargetRestartsFromTheShownValueAndCountsDown) {
  auto* show = world->CreateNode("n")->AddComponent<ProgressShow>();
  show->steps = 4;
  show->SetValue(10);
  show->SetTarget(18);
  // (18 - 10) / 4 = 2 per step, so two steps reach 14.
  world.Step(2);
  EXPECT_FLOAT_EQ(show->value, 14);
  show->SetTarget(2);  // (2 - 14) / 4 per step
  world.Step(1);
  EXPECT_FLOAT_EQ(show->value, 11);
  // Steps of -3 go from 11 through 8 and 5 to 2; the step count starts afresh with the new target.
  world.Step(3);
  EXPECT_FLOAT_EQ(show->value, 2);
  EXPECT_FLOAT_EQ(show->Target(), 2);
}

TEST_F(ProgressShowTest, TargetAlreadyShownCompletesAtOnce) {
  auto* show = world->CreateNode("n")->AddComponent<ProgressShow>();
  show->SetValue(5);
  int completions = 0;
  show->onComplete = [&](float) { ++completions; };
  // With no distance to cover, completion comes inside SetTarget itself, and later frames must not
  // repeat it.
  show->SetTarget(5);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(show->IsRunning());
  world.Step(2);
  EXPECT_EQ(completions, 1);
}

TEST_F(ProgressShowTest, SceneFileSetsStepsAndStartingValue) {
  ASSERT_EQ(world.LoadSceneText(R"({"name":"s","nodes":[
      {"name":"p","components":[{"type":"ProgressShow","steps":2,"value":3}]}]})"),
            "");
  auto* show = world->FindNode("p")->GetComponent<ProgressShow>();
  show->SetTarget(7);
  world.Step(1);
  // (7 - 3) / 2 = 2 for each step, starting from the 3 in the scene text.
  EXPECT_FLOAT_EQ(show->value, 5);
}

// The small utility components: ids from scene files, the node animator and the follower.
#include <gtest/gtest.h>

#include "framework/RegisterFrameworkComponents.h"
#include "framework/components/EasyTransform.h"
#include "framework/components/IdComponent.h"
#include "framework/components/SmoothFollower.h"
#include "framework/core/ManagerGame.h"
#include "tests/support/HeadlessWorld.h"

using Lumo::EasyTransform;

namespace {
// Checks small scene components by stepping a headless world by hand and comparing node transforms
// with values worked out from the step length. Each test builds its nodes, sets the component's
// fields, then steps, so the first step already runs with those settings. The framework time scale
// is static state shared by all the tests, and the fixture therefore sets it before each one.
class UtilityComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lumo::RegisterFrameworkComponents();
    Lumo::ManagerGame::TIME_SCALE = 1;
  }
  testing_support::HeadlessWorld world;
};
}  // namespace

TEST_F(UtilityComponentsTest, SceneFileSetsIdsAndAnimatorFields) {
  // The ASSERT ends the test if the load fails, before the lookups below dereference nodes that
  // might not exist.
  ASSERT_EQ(world.LoadSceneText(R"({"name":"s","nodes":[
      {"name":"fx","components":[{"type":"Fx","ID":12}]},
      {"name":"spin","components":[{"type":"EasyTransform","UpdateType":1,"Rotate":[0,90,0],"IsScale":true}]}]})"),
            "");
  EXPECT_EQ(world->FindNode("fx")->GetComponent<Lumo::Fx>()->ID, 12);
  auto* spin = world->FindNode("spin")->GetComponent<EasyTransform>();
  EXPECT_EQ(spin->updateType, Lumo::UpdateType::FIXED_UPDATE);
  EXPECT_EQ(spin->Rotate, engine::Vec3(0, 90, 0));
}

TEST_F(UtilityComponentsTest, ScalePingPongsBetweenItsEnds) {
  auto* t = world->CreateNode("n")->AddComponent<EasyTransform>();
  t->IsScale = true;
  t->ScaleFrom = engine::Vec3(0);
  t->ScaleTo = engine::Vec3(1);
  t->ScaleTime = 1;
  // Two frames of 0.25 s cover half of the one-second ScaleTime, so the scale is half way from 0
  // to 1.
  world.Step(2, 0.25);
  EXPECT_FLOAT_EQ(t->GetNode().LocalScale().x, 0.5f);
  world.Step(2, 0.25);
  EXPECT_FLOAT_EQ(t->GetNode().LocalScale().x, 1.0f);  // reached, and the ends swap
  world.Step(1, 0.25);
  EXPECT_FLOAT_EQ(t->GetNode().LocalScale().x, 0.75f);
  // Continues down from 0.75 through 0.5 and 0.25 to 0, where the ends swap again and the next
  // frame rises.
  world.Step(3, 0.25);
  EXPECT_FLOAT_EQ(t->GetNode().LocalScale().x, 0.0f);
  world.Step(1, 0.25);
  EXPECT_FLOAT_EQ(t->GetNode().LocalScale().x, 0.25f);
}

TEST_F(UtilityComponentsTest, ScaleFollowsTheFrameworkTimeScaleOnlyWhenAsked) {
  Lumo::ManagerGame::TIME_SCALE = 0.5f;
  for (bool scaled : {true, false}) {
    SCOPED_TRACE(scaled);
    auto* t = world->CreateNode("n")->AddComponent<EasyTransform>();
    t->IsScale = true;
    t->IsTimeScale = scaled;
    t->ScaleFrom = engine::Vec3(0);
    t->ScaleTo = engine::Vec3(1);
    world.Step(1, 0.25);
    // One 0.25 s frame gives 0.25 unscaled, or 0.25 × 0.5 = 0.125 with the framework time scale
    // applied.
    EXPECT_FLOAT_EQ(t->GetNode().LocalScale().x, scaled ? 0.125f : 0.25f);
  }
  Lumo::ManagerGame::TIME_SCALE = 1;
}

TEST_F(UtilityComponentsTest, FollowsFacesAndSpinsOnlyWhenNotManual) {
  engine::Node* target = world->CreateNode("target");
  target->SetPosition({0, 0, 10});
  engine::Node* look = world->CreateNode("look");
  look->SetPosition({10, 0, 10});
  auto* t = world->CreateNode("n")->AddComponent<EasyTransform>();
  t->FollowTarget = target;
  t->FollowTargetOffset = {0, 1, 0};
  t->LookAtTarget = look;
  world.Step();
  EXPECT_EQ(t->GetNode().Position(), engine::Vec3(0, 1, 10));
  const engine::Vec3 forward = t->GetNode().Forward();
  // The direction starts from the followed position, not the old one: (10, 0, 10) - (0, 1, 10) =
  // (10, -1, 0). The follow must therefore happen before the turn within the same frame.
  const engine::Vec3 expected = glm::normalize(engine::Vec3(10, -1, 0));
  EXPECT_NEAR(glm::dot(forward, expected), 1.0f, 1e-4f);

  auto* spin = world->CreateNode("spin")->AddComponent<EasyTransform>();
  spin->IsManualUpdate = true;
  spin->Rotate = {0, 40, 0};
  world.Step(1, 0.25);  // OnStart adds a random phase of whole multiples of 40 degrees
  const float phase = spin->GetNode().EulerAngles().y;
  // One second of automatic spin would add 40 degrees, so an unchanged angle shows that stepping
  // alone does not turn a manual component.
  world.Step(4, 0.25);
  EXPECT_FLOAT_EQ(spin->GetNode().EulerAngles().y, phase);
  spin->ManualUpdate();
  // A single manual call turns by one frame, 40 × 0.25 = 10 degrees. Adding 360 before the fmod
  // handles an angle that wraps: a raw difference of -350 still becomes 10.
  EXPECT_NEAR(std::fmod(spin->GetNode().EulerAngles().y - phase + 360.0f, 360.0f), 10.0f, 1e-3f);
}

TEST_F(UtilityComponentsTest, SmoothFollowerEasesOnTheChosenAxes) {
  engine::Node* target = world->CreateNode("target");
  target->SetPosition({10, 10, 10});
  auto* f = world->CreateNode("f")->AddComponent<Lumo::SmoothFollower>();
  f->target = target;
  f->Y = false;
  f->accel = 25;  // 0.02 s steps: p moves half way per frame
  f->speed = 50;  // and the follower goes all the way to p
  world.Step();
  // p eases on all three axes even with Y off; the switch only keeps the node itself from moving
  // on that axis.
  EXPECT_EQ(f->p, engine::Vec3(5, 5, 5));
  EXPECT_EQ(f->GetNode().Position(), engine::Vec3(5, 0, 5));
  world.Step();
  // p covers half of the remaining 5 units, 5 + 2.5 = 7.5, and the node catches up with it in the
  // same frame.
  EXPECT_EQ(f->GetNode().Position(), engine::Vec3(7.5f, 0, 7.5f));
}

TEST_F(UtilityComponentsTest, DepthFollowsHeight) {
  engine::Node* n = world->CreateNode("n");
  n->AddComponent<Lumo::UpdateLayerOrder2D>();
  n->SetPosition({3, 250, 9});
  world.Step();
  // The height of 250 becomes a depth of 2.5, replacing the 9 set before, while x and y stay as
  // they were.
  EXPECT_EQ(n->Position(), engine::Vec3(3, 250, 2.5f));
}

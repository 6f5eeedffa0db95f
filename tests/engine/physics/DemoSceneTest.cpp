// The shipped physics demo scene, run headless: where the boxes come to rest and what the trigger hears.
#include <gtest/gtest.h>

#include "engine/core/SceneFile.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RenderComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactSpy;

namespace {

TEST(DemoSceneTest, BoxesComeToRestAndTheTriggerHearsOnlyTheBoxThatFellIn) {
  RegisterPhysicsComponents();
  RegisterRenderComponents();  // the demo is drawn too
  testing_support::HeadlessWorld world;
  std::string error;
  auto scene = LoadSceneFile(*world, ResolveScenePath("PhysicsDemo"), error);
  ASSERT_NE(scene, nullptr) << error;
  world->ReplaceActiveScene(std::move(scene));
  auto* spy = world->FindNode("TriggerVolume")->AddComponent<ContactSpy>();

  world.Step(600, 1.0 / 60.0);

  struct Rest {
    const char* box;
    float minX, maxX;
    float y;
  };
  const Rest rests[] = {
      {"BoxA", -6.01f, -5.99f, 0.5f},  // dropped straight onto the floor
      {"BoxB", -5.0f, 3.2f, 0.5f},     // slid down the ramp onto the floor
      {"BoxC", -0.6f, 0.6f, 0.4f},     // fell into the trigger volume
  };
  for (const Rest& r : rests) {
    SCOPED_TRACE(r.box);
    Node* n = world->FindNode(r.box);
    const Vec3 p = n->Position();
    EXPECT_GE(p.x, r.minX);
    EXPECT_LE(p.x, r.maxX);
    EXPECT_NEAR(p.y, r.y, 0.03f);
    EXPECT_TRUE(n->GetComponent<Rigidbody>()->IsSleeping());
  }
  EXPECT_NEAR(world->FindNode("BoxC")->Position().z, 3, 0.6f);

  ASSERT_FALSE(spy->calls.empty());
  EXPECT_EQ(spy->calls.front(), "TriggerBegin:BoxC");
  EXPECT_EQ(spy->Count("TriggerBegin:BoxC"), 1u);
  EXPECT_EQ(spy->Count("TriggerEnd:BoxC"), 0u);
  EXPECT_EQ(spy->Count("TriggerStay:BoxC") + 1, spy->calls.size());
  EXPECT_EQ(spy->calls.back(), "TriggerStay:BoxC");
}

}  // namespace

// The game scene as the level builds on it: the ground the player starts on; the level is whole,
// so no notice says it is being built.
#include <gtest/gtest.h>

#include "app/RegisterAppComponents.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(GameSceneTest, TheStartStandsOnGroundWithItsTopAtOneAndNoNoticeSaysTheLevelIsBeingBuilt) {
  vexa::RegisterAppComponents();
  testing_support::HeadlessWorld world;
  std::string error;
  auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("SceneGameVexa"), error);
  ASSERT_NE(scene, nullptr) << error;
  world->ReplaceActiveScene(std::move(scene));

  engine::Node* floor = world->FindNode("GroundMain");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->Layer(), engine::LayerTable::Global().IndexOf("Ground"));
  auto* box = floor->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  const engine::Vec3 centre = floor->Position() + box->center;
  EXPECT_NEAR(centre.y + box->size.y / 2, 1.0f, 1e-4f);
  EXPECT_LE(centre.z - box->size.z / 2, -10.0f);
  EXPECT_GE(centre.z + box->size.z / 2, 15.0f);
  // The player's start, (0, 1, -4), stands on it.
  EXPECT_LE(centre.x - box->size.x / 2, 0.0f);
  EXPECT_GE(centre.x + box->size.x / 2, 0.0f);

  EXPECT_EQ(world->FindNode("BuildingNotice"), nullptr);
  for (engine::Text* text : world->FindComponents<engine::Text>(true)) {
    EXPECT_EQ(text->text.find("being built"), std::string::npos) << text->GetNode().Name();
  }
}

}  // namespace

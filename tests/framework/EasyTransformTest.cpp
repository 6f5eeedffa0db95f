// EasyTransform's fade ping-pong, and sizing images by their pictures through Ez.
#include <gtest/gtest.h>

#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/components/EasyTransform.h"
#include "framework/util/Ez.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Steps EasyTransform in quarter-second frames and compares its fade and scale with linear
// progress worked out by hand. The first frame both starts the component and advances it, so n
// frames stand for n quarters of a second. The last test calls the Ez helper that sizes an image
// by its picture, which needs a canvas and a layout before the size can be read.
class EasyTransformTest : public testing_support::FrameworkFixture {};

TEST_F(EasyTransformTest, FadeReachesItsEndInFadeTimeThenComesBack) {
  engine::Node* panel = world->CreateNode("panel");
  auto* group = panel->AddComponent<engine::AlphaGroup>();
  group->alpha = 0;
  auto* et = panel->AddComponent<Lumo::EasyTransform>();
  et->IsFade = true;
  et->FadeTo = 1;
  et->FadeTime = 1;
  Frame(0.25);  // starts: FadeFrom is taken from the group, then the first step
  EXPECT_FLOAT_EQ(et->FadeFrom, 0);
  EXPECT_NEAR(group->Alpha(), 0.25f, 1e-5f);
  Frame(0.25);
  Frame(0.25);
  Frame(0.25);
  EXPECT_NEAR(group->Alpha(), 1.0f, 1e-5f);
  Frame(0.25);
  Frame(0.25);
  // Six frames are 1.5 s: one second up to full, then half a second back down.
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-5f);
  Frame(0.25);
  Frame(0.25);
  EXPECT_NEAR(group->Alpha(), 0.0f, 1e-5f);
  Frame(0.25);
  // After two seconds the cycle begins again, so the ninth frame matches the first.
  EXPECT_NEAR(group->Alpha(), 0.25f, 1e-5f);
}

TEST_F(EasyTransformTest, FadeWithoutAnAlphaGroupSwitchesItselfOffAndTheRestGoesOn) {
  engine::Node* n = world->CreateNode("n");
  auto* et = n->AddComponent<Lumo::EasyTransform>();
  et->IsFade = true;
  et->IsScale = true;
  et->ScaleFrom = engine::Vec3(1);
  et->ScaleTo = engine::Vec3(2);
  et->ScaleTime = 1;
  Frame(0.25);
  Frame(0.25);
  // With no group to fade, the flag is cleared and scaling carries on: two quarters of the way
  // from 1 to 2 is 1.5.
  EXPECT_FALSE(et->IsFade);
  EXPECT_NEAR(n->LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(EasyTransformTest, EzSetNativeSizeLimitsEachSideOfThePicture) {
  engine::Node* root = world->CreateNode("Canvas");
  root->AddComponent<engine::Canvas>();
  engine::Node* icon = world->CreateNode("icon", root);
  auto* rect = icon->AddComponent<engine::UiRect>();
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = "ui/button.png";  // 64 x 32
  Lumo::Ez::SetNativeSize(image, 50, 100);
  engine::UiSystem::Of(*world).Layout();
  // Only the width is over its limit, so 64 becomes 50 and 32 is kept.
  EXPECT_EQ(rect->CanvasRect().Size(), engine::Vec2(50, 32));
  Lumo::Ez::SetNativeSize(nullptr, 1, 1);  // nothing to size: nothing happens
}

}  // namespace

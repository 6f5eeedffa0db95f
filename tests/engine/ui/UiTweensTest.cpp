// Interface values tweened through the generic tween properties.
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using ui_test::UiFixture;

// Starts tweens on interface components and steps a headless world by fixed 1/60 s frames, so that
// linear easing gives values that can be worked out by hand. One test runs a tween on real time
// with the game's time scale at zero. The other ends tweens by killing a node's tweens and by
// destroying a component.
TEST(UiTweens, PopupContentSlidesOnRealTimeWhileTheGameIsPaused) {
  UiFixture f;
  auto* content = f.Rect("nContent", nullptr, {600, 400});
  content->anchoredPosition = {700, 0};
  bool done = false;
  engine::tween::AnchorPosX(*content, -100, 0.3f).SetEase(engine::Ease::Linear).SetRealTime().OnComplete([&] { done = true; });
  f.world->SetTimeScale(0);
  f.world.Step(9, 1.0 / 60);  // 0.15 s: half way
  EXPECT_NEAR(content->anchoredPosition.x, 300, 1e-2f);
  // Nineteen frames make about 0.317 s, just past the 0.3 s duration, so the tween has landed
  // exactly on its end value and called back.
  f.world.Step(10, 1.0 / 60);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100);
  f.Layout();
  EXPECT_NEAR(content->CanvasRect().Center().x, 960 - 100, 1e-3f);
}

TEST(UiTweens, AlphaGroupAndGraphicFadesStopWithTheirNodeOrTheirComponent) {
  UiFixture f;
  auto* panel = f.Box("panel", nullptr, {100, 100});
  auto* group = panel->GetNode().AddComponent<engine::AlphaGroup>();
  auto* image = panel->GetNode().GetComponent<engine::Image>();
  group->alpha = 0;
  engine::tween::Fade(*group, 1, 1).SetEase(engine::Ease::Linear);
  engine::tween::ColorTo(*image, {1, 0, 0, 1}, 1).SetEase(engine::Ease::Linear);
  f.world.Step(30, 1.0 / 60);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(image->color.g, 0.5f, 1e-3f);
  auto& tweens = f.world->GetSystem<engine::TweenSystem>();
  // Both tweens target components, yet killing by their node finds them, hence the count of two.
  EXPECT_EQ(tweens.KillTarget(engine::TweenTarget(panel->GetNode())), 2);
  f.world.Step(30, 1.0 / 60);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);

  engine::tween::FillTo(*image, 0, 1);
  f.world->Destroy(image);
  f.world.Step(5, 1.0 / 60);  // the destroyed image is not touched
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

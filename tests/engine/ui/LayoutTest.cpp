// Canvas scaling, anchors and pivots, node scale, safe area, and layout groups.
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Canvas;
using engine::RectBox;
using engine::Vec2;
using ui_test::UiFixture;

namespace {

// Checks the layout pass by comparing computed rectangles with numbers worked out by hand. Each
// case builds its own UiFixture or calls a static Canvas function; the fixture cases set anchors,
// pivots, scales or group options, run Layout and then read the results. A change made after a
// layout needs another Layout call before it is checked. Canvas coordinates start at the
// bottom-left corner with y up, and the canvas scale turns them into screen pixels.
void ExpectRect(const RectBox& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

}  // namespace

TEST(CanvasScaler, AspectRuleMatchesWidthUnlessTheScreenIsWiderThanTheReference) {
  struct Case {
    const char* name;
    int w, h;
    float match;
    float scale;
  };
  // 2000x1080 is wider than 16:9 only with float division (2000/1080 and 1920/1080 are both 1 in integers).
  const Case cases[] = {
      {"reference 1920x1080", 1920, 1080, 0, 1.0f},
      {"wide 2400x1080", 2400, 1080, 1, 1.0f},
      {"4:3 1600x1200", 1600, 1200, 0, 1600.0f / 1920.0f},
      {"slightly wide 2000x1080", 2000, 1080, 1, 1.0f},
      {"portrait 1080x1920", 1080, 1920, 0, 1080.0f / 1920.0f},
      {"half size 960x540", 960, 540, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A match of 0 takes the scale from the width and 1 takes it from the height, so 1600x1200
    // gives 1600/1920 and 2400x1080 gives 1080/1080.
    EXPECT_EQ(Canvas::MatchForAspect(c.w, c.h, 1920, 1080), c.match);
    UiFixture f(c.w, c.h);
    f.canvas->matchByAspect = true;
    f.Layout();
    EXPECT_FLOAT_EQ(f.canvas->Scale(), c.scale);
    // With matchByAspect on, the layout pass leaves the chosen match in this public field, so a
    // value set there by hand does not last.
    EXPECT_FLOAT_EQ(f.canvas->matchWidthOrHeight, c.match);
    // Canvas size is the pixel size divided by the scale: 1600 / 0.8333 is 1920 units wide, the
    // reference width again.
    EXPECT_NEAR(f.canvas->Size().x, static_cast<float>(c.w) / c.scale, 1e-2f);
  }
}

TEST(CanvasScaler, BlendedMatchSitsBetweenWidthAndHeight) {
  // 2400x1080 against 1920x1080: width says 1.25, height says 1; halfway in log space is sqrt(1.25).
  EXPECT_NEAR(Canvas::ComputeScale({2400, 1080}, {1920, 1080}, 0.5f), std::sqrt(1.25f), 1e-5f);
  // The two ends of the range are the plain ratios, 2400/1920 = 1.25 for width and 1080/1080 = 1
  // for height.
  EXPECT_FLOAT_EQ(Canvas::ComputeScale({2400, 1080}, {1920, 1080}, 0), 1.25f);
  EXPECT_FLOAT_EQ(Canvas::ComputeScale({2400, 1080}, {1920, 1080}, 1), 1.0f);
}

TEST(RectLayout, AnchorsPlaceCornersAndStretchAcrossScreens) {
  struct Case {
    const char* name;
    int w, h;
    Vec2 topRightMin, topRightMax;   // 200x100 box anchored top right, pivot top right, 10 in
    Vec2 stretchMin, stretchMax;     // stretched with 20 units margin
    Vec2 topRightPixelsMax;
  };
  // In the last case the scale is 0.8333, so the canvas is 1920x1440 units. Ten units in from its
  // top right is (1910, 1430), and taking off the 200x100 size gives the minimum corner (1710,
  // 1330).
  const Case cases[] = {
      {"1920x1080", 1920, 1080, {1710, 970}, {1910, 1070}, {20, 20}, {1900, 1060}, {1910, 1070}},
      {"2400x1080 matches height", 2400, 1080, {2190, 970}, {2390, 1070}, {20, 20}, {2380, 1060}, {2390, 1070}},
      {"1600x1200 matches width", 1600, 1200, {1710, 1330}, {1910, 1430}, {20, 20}, {1900, 1420},
       {1910 * (1600.0f / 1920), 1430 * (1600.0f / 1920)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f(c.w, c.h);
    f.canvas->matchByAspect = true;
    auto* corner = f.Rect("corner", nullptr, {200, 100}, {-10, -10}, {1, 1});
    corner->pivot = {1, 1};
    // Once the anchors span the parent, sizeDelta is added to that span instead of being the size
    // itself. A width of 1920 - 40 = 1880 about the centre runs from 20 to 1900.
    auto* stretch = f.Rect("stretch", nullptr, {-40, -40});
    stretch->SetAnchors({0, 0}, {1, 1});
    f.Layout();
    ExpectRect(corner->CanvasRect(), c.topRightMin, c.topRightMax);
    ExpectRect(stretch->CanvasRect(), c.stretchMin, c.stretchMax);
    // ScreenRect is the canvas rectangle in pixels: at 1600x1200 the right edge 1910 becomes 1910
    // * 0.8333, about 1591.7.
    EXPECT_NEAR(corner->ScreenRect().max.x, c.topRightPixelsMax.x, 1e-2f);
    EXPECT_NEAR(corner->ScreenRect().max.y, c.topRightPixelsMax.y, 1e-2f);
  }
}

TEST(RectLayout, ChildrenFollowTheirParentAndItsScaleAboutThePivot) {
  UiFixture f;
  auto* panel = f.Rect("panel", nullptr, {400, 200}, {100, 0});
  auto* child = f.Rect("child", &panel->GetNode(), {100, 50}, {0, 0}, {0, 0});
  child->pivot = {0, 0};
  f.Layout();
  // Panel centred at (1060, 540): spans 860..1260 x 440..640; the child sits at its bottom-left.
  ExpectRect(panel->CanvasRect(), {860, 440}, {1260, 640});
  ExpectRect(child->CanvasRect(), {860, 440}, {960, 490});

  // Half scale about the panel's centre pivot: the child shrinks towards that centre.
  panel->GetNode().SetLocalScale({0.5f, 0.5f, 1});
  f.Layout();
  ExpectRect(panel->CanvasRect(), {960, 490}, {1160, 590});
  // The child's 100x50 is halved along with its parent and still starts at the panel's bottom-left
  // corner, so it ends at 960 + 50 and 490 + 25.
  ExpectRect(child->CanvasRect(), {960, 490}, {1010, 515});
  // Scale 0 (a popup before it opens) collapses everything to the pivot.
  panel->GetNode().SetLocalScale({0, 0, 1});
  f.Layout();
  EXPECT_EQ(child->CanvasRect().Width(), 0);
}

TEST(RectLayout, SetCanvasPivotPutsAWidgetOnAnotherOneInADifferentParent) {
  UiFixture f;
  // The half scale makes this conversion more than a plain offset. The panel covers 200..400 x
  // 0..200 on the canvas, and the button's offset of (20, 30) from its top right counts half,
  // which puts the button's pivot at (410, 215).
  auto* panel = f.Rect("panel", nullptr, {400, 400}, {300, 100}, {0, 0});
  panel->GetNode().SetLocalScale({0.5f, 0.5f, 1});
  auto* button = f.Rect("button", &panel->GetNode(), {80, 40}, {20, 30}, {1, 1});
  auto* hand = f.Rect("hand", nullptr, {50, 50}, {0, 0}, {0.5f, 0.5f});
  hand->pivot = {0, 1};
  // The first pass settles where the button is before its pivot is read; the second applies the
  // hand's new position.
  f.Layout();
  hand->SetCanvasPivot(button->CanvasPivot());
  f.Layout();
  EXPECT_NEAR(hand->CanvasPivot().x, button->CanvasPivot().x, 1e-3f);
  EXPECT_NEAR(hand->CanvasPivot().y, button->CanvasPivot().y, 1e-3f);
  // The hand's pivot is on its left edge and the button's is at its centre, so matching pivots
  // means this edge meets that centre.
  EXPECT_NEAR(hand->CanvasRect().min.x, button->CanvasRect().Center().x, 1e-3f);
}

TEST(RectLayout, SafeAreaKeepsItsRectangleClearOfTheNotch) {
  UiFixture f(2400, 1080);
  f.canvas->matchByAspect = true;
  engine::UiScreen screen;
  screen.width = 2400;
  screen.height = 1080;
  // The screen is matched by height at scale 1, so these pixels are also canvas units: 100 are
  // lost on the left and right and 40 at the top.
  screen.safeArea = {{100, 0}, {2300, 1040}};
  f.Ui().SetScreen(screen);
  // The 10x10 size is a throwaway value; SafeArea replaces it during layout, and children anchor
  // to the resulting rectangle.
  auto* safe = f.Rect("safe", nullptr, {10, 10});
  safe->GetNode().AddComponent<engine::SafeArea>();
  auto* corner = f.Rect("corner", &safe->GetNode(), {50, 50}, {0, 0}, {0, 1});
  corner->pivot = {0, 1};
  f.Layout();
  ExpectRect(safe->CanvasRect(), {100, 0}, {2300, 1040});
  ExpectRect(corner->CanvasRect(), {100, 990}, {150, 1040});
}

TEST(LayoutGroups, ColumnStacksChildrenTopDownWithPaddingAndSpacing) {
  UiFixture f;
  auto* list = f.Rect("list", nullptr, {300, 600});
  auto* group = list->GetNode().AddComponent<engine::LayoutGroup>();
  group->direction = engine::LayoutDirection::Vertical;
  // The first two values pad the sides, the third the top and the fourth the bottom.
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  // With both controls off the group only places the children, and each keeps the size it was
  // given.
  group->controlChildWidth = false;
  group->controlChildHeight = false;
  auto* a = f.Rect("a", &list->GetNode(), {100, 40});
  auto* hidden = f.Rect("hidden", &list->GetNode(), {100, 40});
  // An inactive child takes up neither height nor spacing. The first child ends at 780, and the
  // next starts at 775, one spacing of 5 below it, not two.
  hidden->GetNode().SetActive(false);
  auto* b = f.Rect("b", &list->GetNode(), {120, 60});
  f.Layout();
  // The list spans 810..1110 x 240..840; content starts 20 below its top at the left padding.
  ExpectRect(a->CanvasRect(), {820, 780}, {920, 820});
  ExpectRect(b->CanvasRect(), {820, 715}, {940, 775});
  EXPECT_TRUE(b->DrivenByLayout());
}

TEST(LayoutGroups, AChildHiddenOrShownBetweenTwoLayoutsMovesTheOthers) {
  UiFixture f;
  auto* list = f.Rect("list", nullptr, {300, 600});
  auto* group = list->GetNode().AddComponent<engine::LayoutGroup>();
  group->direction = engine::LayoutDirection::Vertical;
  group->controlChildWidth = false;
  group->controlChildHeight = false;
  auto* a = f.Rect("a", &list->GetNode(), {100, 40});
  auto* b = f.Rect("b", &list->GetNode(), {100, 60});
  f.Layout();
  const float shown = b->CanvasRect().max.y;
  a->GetNode().SetActive(false);
  f.Layout();
  // The shift is a's height alone, which holds only while a new group's spacing is 0.
  EXPECT_FLOAT_EQ(b->CanvasRect().max.y, shown + 40) << "b takes a's place";
  a->GetNode().SetActive(true);
  f.Layout();
  EXPECT_FLOAT_EQ(b->CanvasRect().max.y, shown) << "and gives it back";
}

TEST(LayoutGroups, BannerFitsItsTextAndWrapsOnceAPreferredWidthIsSet) {
  UiFixture f;
  auto* banner = f.Rect("banner", nullptr, {0, 0});
  auto* group = banner->GetNode().AddComponent<engine::LayoutGroup>();
  group->direction = engine::LayoutDirection::Horizontal;
  group->padding = {20, 20, 10, 10};
  // Fitting lets the banner grow from its 0x0 size to its content plus padding.
  group->fitWidth = group->fitHeight = true;
  auto* label = f.Rect("label", &banner->GetNode(), {0, 0});
  auto* text = label->GetNode().AddComponent<engine::Text>();
  auto* element = label->GetNode().AddComponent<engine::LayoutElement>();
  text->text = "A message long enough that at this size it is wider than eight hundred units on one line";
  f.Layout();
  Vec2 natural = text->MeasureUnwrapped();
  // If the text were narrower than 800, the preferred width set below would not force a wrap and
  // the later checks would prove nothing.
  ASSERT_GT(natural.x, 800);
  EXPECT_NEAR(label->CanvasRect().Width(), natural.x, 1e-2f);
  EXPECT_NEAR(banner->CanvasRect().Width(), natural.x + 40, 1e-2f);
  EXPECT_EQ(text->Layout().lineCount, 1);

  // This takes the place of the text's own unwrapped width, so the label becomes 800 wide and the
  // banner 800 + 20 + 20.
  element->preferredWidth = 800;
  f.Layout();
  EXPECT_NEAR(label->CanvasRect().Width(), 800, 1e-3f);
  EXPECT_NEAR(banner->CanvasRect().Width(), 840, 1e-3f);
  EXPECT_GE(text->Layout().lineCount, 2);
  EXPECT_LE(text->Layout().width, 800.0f);
  // The height must be measured at the wrapped width, because it depends on the line count; the 20
  // is the top and bottom padding.
  EXPECT_NEAR(banner->CanvasRect().Height(), text->MeasureHeight(800) + 20, 1e-2f);
}

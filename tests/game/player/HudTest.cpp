// The shipped HUD and tutorial panel in the game scene: every picture they name loads, the jump
// button wears the fly icon in flight, and the grab-hand hint's pages turn with its arrows.
#include <gtest/gtest.h>

#include <set>

#include "engine/picture/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "framework/data/GlobalData.h"
#include "game/player/Tutorial.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// Works on the complete game scene, so the tests see the HUD and the tutorial panel as the game
// lays them out.
class HudTest : public testing_support::PlayerFixture {
 protected:
  /// Whether the node at `path` under the tutorial panel is shown.
  bool Shown(const std::string& path) {
    // A path that does not exist fails the test by itself. Without that, a renamed node would
    // count as hidden and satisfy the checks that expect false.
    engine::Node* tutorial = world->FindNode("Tutorial");
    engine::Node* n = tutorial != nullptr ? tutorial->Find(path) : nullptr;
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr && n->ActiveInHierarchy();
  }
  engine::Image* MainIcon() { return controls->BtnMain->ImgIcon.Get(); }
};

TEST_F(HudTest, EveryPictureTheHudTheTutorialAndThePlayerNameLoads) {
  LoadGameScene();
  // The jump button's two sprites are put on it by code, and only one is worn at a time, so they
  // are added by hand. The set keeps a picture used by several images from being loaded twice.
  std::set<std::string> keys = {gravity->sprJump, gravity->sprFlyUp};
  for (engine::Image* image : world->FindComponents<engine::Image>(true)) {
    // An image without a sprite draws only its colour and has no picture to load.
    if (!image->sprite.empty()) keys.insert(image->sprite);
  }
  // The loop further down checks only what was collected, so it would also pass if an icon were no
  // longer used. This list makes sure that these pictures are really among the keys.
  for (const char* wanted : {"ui/icons/jump.png", "ui/icons/fly_up.png", "ui/icons/fly_down.png", "ui/icons/jetpack.png",
                             "ui/icons/arrow_left.png", "ui/icons/arrow_right.png", "ui/icons/hand_point.png",
                             "ui/icons/hand_left.png", "ui/icons/hand_right.png", "ui/icons/tut_aim.png",
                             "ui/icons/tut_grab.png", "ui/icons/round.png"}) {
    EXPECT_EQ(keys.count(wanted), 1u) << wanted << " is used";
  }
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    int w = 0;
    int h = 0;
    std::string error;
    EXPECT_TRUE(engine::PictureSize(key, w, h, error)) << error;
    EXPECT_GT(w, 0);
  }
}

TEST_F(HudTest, TheJumpButtonWearsTheFlyIconInFlightAndTheJumpIconOnFoot) {
  LoadGameScene();
  ASSERT_NE(MainIcon(), nullptr);
  EXPECT_EQ(MainIcon()->sprite, gravity->sprJump);
  // Copied before the flight, so that the size after the icon has changed is compared with the
  // original value.
  const engine::Vec2 size = MainIcon()->GetComponent<engine::UiRect>()->sizeDelta;
  Click("BtnFly");
  EXPECT_TRUE(gravity->isFlying);
  EXPECT_EQ(MainIcon()->sprite, gravity->sprFlyUp);
  EXPECT_EQ(MainIcon()->GetComponent<engine::UiRect>()->sizeDelta, size) << "the icons are drawn at the button's size";
  // Long enough for the flight to end by itself; the icon must then go back without another press.
  Seconds(15.2);
  EXPECT_FALSE(gravity->isFlying);
  EXPECT_EQ(MainIcon()->sprite, gravity->sprJump);
}

TEST_F(HudTest, TheHandHintShowsItsHandsPictureAndItsPagesTurnWithTheArrows) {
  LoadGameScene();
  auto tutorials = world->FindComponents<Lumo::LogicTutorial>(true);
  ASSERT_EQ(tutorials.size(), 1u);
  Lumo::LogicTutorial* tut = tutorials.front();
  EXPECT_TRUE(Shown("MoveTut/HandMove")) << "the pointing hand over the stick, with the movement hint";
  // The argument picks the hand: false shows the right hand's picture, true the left's. Opening
  // the hint must also put the movement hint away.
  tut->ShowHandTut(false);
  Frame();
  EXPECT_FALSE(Shown("MoveTut"));
  EXPECT_TRUE(Shown("HandTut/RTut"));
  EXPECT_FALSE(Shown("HandTut/LTut"));
  struct Page {
    const char* click;
    bool first;
  };
  // Opens on the first page; the arrow towards the other page is the only one shown.
  for (const Page& p : {Page{"", true}, Page{"btnRight", false}, Page{"btnLeft", true}}) {
    SCOPED_TRACE(p.click);
    if (*p.click != '\0') Click(p.click);
    EXPECT_EQ(Shown("HandTut/img_1"), p.first);
    EXPECT_EQ(Shown("HandTut/img_2"), !p.first);
    EXPECT_EQ(Shown("HandTut/btnRight"), p.first);
    EXPECT_EQ(Shown("HandTut/btnLeft"), !p.first);
  }
  // The flag is global, so it must be set while the hint is open and cleared by its close button;
  // left set, it would tell the game that a popup is still showing.
  EXPECT_TRUE(Lumo::GlobalData::isShowPopUp);
  Click("btnClose");
  EXPECT_FALSE(Shown("HandTut"));
  EXPECT_FALSE(Lumo::GlobalData::isShowPopUp);
  // Opened again for the other hand: the picture from the first opening must not stay on beside
  // the new one.
  tut->ShowHandTut(true);
  Frame();
  EXPECT_TRUE(Shown("HandTut/LTut"));
  EXPECT_FALSE(Shown("HandTut/RTut"));
}

}  // namespace

namespace {

// The stick's and the camera area's hints stay until the player first drags that area, and each
// drag hides only its own.
TEST_F(HudTest, EachDragHintGoesAtTheFirstDragOfItsOwnArea) {
  LoadGameScene();
  engine::Node* drag = world->FindNode("Hud")->Find("ControllerMove/imgDrag");
  engine::Node* rotate = world->FindNode("Hud")->Find("ControllerCam/imgRotate");
  ASSERT_NE(drag, nullptr);
  ASSERT_NE(rotate, nullptr);
  EXPECT_TRUE(drag->ActiveInHierarchy());
  EXPECT_TRUE(rotate->ActiveInHierarchy());

  // The camera area is dragged first, while the stick's hint is still up, so a drag that hid both
  // hints would be noticed.
  const engine::Vec2 cam(1500, 600);
  PointerDown(cam);
  // A frame between press, move and release lets the input handle each as a step of its own;
  // otherwise the three could fall together and not count as a drag.
  Frame();
  PointerMove(cam + engine::Vec2(80, 0));
  Frame();
  PointerUp(cam + engine::Vec2(80, 0));
  Frame();
  EXPECT_TRUE(drag->ActiveInHierarchy()) << "a camera drag leaves the stick's hint";
  EXPECT_FALSE(rotate->ActiveInHierarchy());

  // The stick's area is dragged from its centre by 60 units, and now its own hint has to go as
  // well.
  const engine::Vec2 stick = CentreOf("ControllerMove");
  PointerDown(stick);
  Frame();
  PointerMove(stick + engine::Vec2(0, 60));
  Frame();
  PointerUp(stick + engine::Vec2(0, 60));
  Frame();
  EXPECT_FALSE(drag->ActiveInHierarchy());
}

}  // namespace

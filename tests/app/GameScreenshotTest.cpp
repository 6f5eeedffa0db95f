// Runs `vexa --scene SceneGameVexa` in a window under Xvfb and headless, and checks the
// screenshot: the player's skin colour near the centre and the stick at the bottom left.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/ScreenshotRun.h"
#include "tests/support/PixelProbe.h"

namespace {

using screenshot_test::Mode;
using testing_support::Dominant;
using testing_support::PixelProbe;
using testing_support::Rgb;

class GameScreenshot : public ::testing::TestWithParam<Mode> {};

TEST_P(GameScreenshot, ShowsTheSkinNearTheCentreAndTheStickAtTheBottomLeft) {
  const Mode& mode = GetParam();
  ASSERT_TRUE(screenshot_test::CanRun(mode)) << "xvfb-run is needed (Debian package xvfb)";
  const screenshot_test::Run run(mode, "game", "--scene SceneGameVexa --size 1280x720 --seconds 4");
  const std::string& output = run.output;
  ASSERT_EQ(run.status, 0) << run.command << "\n" << output;
  PixelProbe image;
  ASSERT_TRUE(image.Load(run.png.string())) << output;
  ASSERT_EQ(image.Width(), 1280);
  ASSERT_EQ(image.Height(), 720);

  // A fresh install wears skin 0, the red one; the camera keeps the player near the middle.
  int skin = 0;
  for (int y = 720 / 4; y < 720 * 3 / 4; ++y) {
    for (int x = 1280 * 3 / 10; x < 1280 * 7 / 10; ++x) {
      if (Dominant(image.At(x, y), 'r', 1.6f)) ++skin;
    }
  }
  EXPECT_GT(skin, 300) << "red skin pixels near the centre\n" << output;

  // The stick's light knob inside its dark ring, in the bottom-left quarter.
  int knob = 0;
  for (int y = 0; y < 720 / 2; ++y) {
    for (int x = 0; x < 1280 / 3; ++x) {
      const Rgb c = image.At(x, y);
      if (std::min({c.r, c.g, c.b}) > 200) ++knob;
    }
  }
  EXPECT_GT(knob, 1000) << "the stick's knob";
}

INSTANTIATE_TEST_SUITE_P(Modes, GameScreenshot, screenshot_test::Modes(), screenshot_test::ModeName);

}  // namespace

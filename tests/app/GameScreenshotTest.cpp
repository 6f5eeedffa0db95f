// Runs `vexa --scene SceneGameVexa` in a window under Xvfb and headless, and checks the
// screenshot: the player's skin colour near the centre and the stick at the bottom left.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using testing_support::Dominant;
using testing_support::PixelProbe;
using testing_support::Rgb;
using vexa_test::ScreenMode;

class GameScreenshot : public ::testing::TestWithParam<ScreenMode> {};

TEST_P(GameScreenshot, ShowsTheSkinNearTheCentreAndTheStickAtTheBottomLeft) {
  vexa_test::ProcessResult run;
  PixelProbe image;
  ASSERT_NO_FATAL_FAILURE(vexa_test::RunForScreenshot(GetParam(), "--scene SceneGameVexa --seconds 4", run, image));
  const std::string output = run.All();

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

INSTANTIATE_TEST_SUITE_P(Modes, GameScreenshot, ::testing::ValuesIn(vexa_test::ScreenModes()),
                         [](const ::testing::TestParamInfo<ScreenMode>& info) { return std::string(info.param.name); });

}  // namespace

// Runs `vexa --scene SceneGameVexa` headless from checkpoint 3 and checks the screenshot: the
// first charge point glows blue on its pillar and the electric door behind it is striped.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using testing_support::PixelProbe;
using testing_support::Rgb;

/// Pixels of the picture's rectangle (x from the left, y from the bottom) that `pass`.
template <class F>
int CountIn(const PixelProbe& image, int x0, int y0, int x1, int y1, F pass) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (pass(image.At(x, y))) ++n;
    }
  }
  return n;
}

bool Blue(const Rgb& c) { return c.b > 200 && c.r < 140; }
bool Yellow(const Rgb& c) { return c.r > 170 && c.g > 130 && c.b < 80; }
bool Dark(const Rgb& c) { return std::max({c.r, c.g, c.b}) < 60; }

TEST(DoorsScreenshot, FromCheckpointThreeTheChargePointGlowsBlueAndTheElectricDoorIsStriped) {
  const vexa_test::ScreenMode& headless = vexa_test::ScreenModes().back();
  ASSERT_EQ(std::string(headless.name), "headless");
  vexa_test::ProcessResult run;
  PixelProbe image;
  // A player at checkpoint 3 with the left hand, facing the way on.
  const std::string save = R"({"format": "vexa-save", "version": 1, "values": {"STATUS_HAND": {"int": 1},
      "CHECK_POINT": {"record": {"ID": 3, "Position": {"x": 0, "y": 1, "z": 142}, "Direction": {"x": 0, "y": 0, "z": 0}}}}})";
  ASSERT_NO_FATAL_FAILURE(vexa_test::RunForScreenshot(headless, "--scene SceneGameVexa --seconds 4", run, image, save));
  const std::string output = run.All();

  // The charge point left of the middle, a little above the player's head.
  EXPECT_GT(CountIn(image, 470, 455, 550, 535, Blue), 600) << "the blue charge point\n" << output;
  // The door across the corridor beyond it: yellow and black bands, many of them along a row.
  EXPECT_GT(CountIn(image, 400, 430, 880, 560, Yellow), 8000) << "the door's yellow\n" << output;
  EXPECT_GT(CountIn(image, 400, 430, 880, 560, Dark), 8000) << "the door's black\n" << output;
  int bands = 0;
  bool wasYellow = false;
  for (int x = 400; x < 880; ++x) {
    const bool yellow = Yellow(image.At(x, 470));
    if (yellow && !wasYellow) ++bands;
    wasYellow = yellow;
  }
  EXPECT_GE(bands, 8) << "stripes, not a plain panel\n" << output;
}

}  // namespace

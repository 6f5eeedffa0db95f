// Runs `vexa --open-panel` in a window under Xvfb and headless from a prepared save, and checks
// the menus' pixels where their widgets lie at 1280 x 720 (the canvas scales the 1920 x 1080
// layout by two thirds).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using testing_support::Dominant;
using testing_support::PixelProbe;
using testing_support::Rgb;
using vexa_test::ScreenMode;

/// A point of the 1920 x 1080 layout (y down from the top) on the 1280 x 720 picture (y up).
Rgb At(const PixelProbe& image, float x, float y) {
  return image.At(static_cast<int>(x * 2 / 3), 719 - static_cast<int>(y * 2 / 3));
}

bool Near(const Rgb& c, int r, int g, int b, int by = 40) {
  return std::abs(c.r - r) <= by && std::abs(c.g - g) <= by && std::abs(c.b - b) <= by;
}

class MenuScreenshot : public ::testing::TestWithParam<ScreenMode> {
 protected:
  /// Runs the game scene with `panel` opened over a save holding `values`, for `frames` frames.
  void Run(const std::string& panel, const std::string& values, int frames) {
    static int serial = 0;
    const ScreenMode& mode = GetParam();
    if (std::string(mode.name) == "window") {
      ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
    }
    const std::string dir = vexa_test::FreshDir(std::string("menu-") + mode.name + "-" + std::to_string(++serial));
    vexa_test::ConsentAnswered(dir + "/data");
    std::ofstream(dir + "/data/save.json") << R"({"format": "vexa-save", "version": 1, "values": {)" << values << "}}";
    const std::string png = dir + "/frame.png";
    // Seeded, so the box draws the same skin every run.
    run = vexa_test::RunVexa(mode.flags + " --seed 3 --size 1280x720 --scene SceneGameVexa --open-panel " + panel + " --frames " +
                                 std::to_string(frames) + " --data-dir '" + dir + "/data' --screenshot '" + png + "'",
                             mode.prefix);
    ASSERT_EQ(run.exitCode, 0) << run.All();
    ASSERT_TRUE(image.Load(png)) << run.All();
    ASSERT_EQ(image.Width(), 1280);
  }
  vexa_test::ProcessResult run;
  PixelProbe image;
};

TEST_P(MenuScreenshot, TheWardrobeListsTheOwnedSkinsFirstAndPreviewsTheWornOne) {
  ASSERT_NO_FATAL_FAILURE(
      Run("wardrobe", R"("LIST_SKIN": {"ints": [0, 3, 7]}, "SKIN_SELECTED": {"int": 3})", 90));
  // The cells' icons: 104 wide with 8 between, the row centred 120 above the bottom.
  auto icon = [&](int cell) { return At(image, 68 + 112 * cell + 52, 935); };
  EXPECT_TRUE(Near(icon(0), 0xE8, 0x35, 0x2E)) << "skin 0 first\n" << run.All();
  EXPECT_TRUE(Near(icon(1), 0x8C, 0xD2, 0x3C)) << "skin 3 second";
  EXPECT_TRUE(Near(icon(2), 0x2D, 0x3F, 0xBF)) << "skin 7 third";
  for (int cell = 3; cell < 16; ++cell) {
    const Rgb c = At(image, 68 + 112 * cell + 52, 962);  // below the lock's word
    EXPECT_LT(std::max({c.r, c.g, c.b}), 110) << "cell " << cell << " is locked (dimmed)";
  }
  // The preview, above the row, wears skin 3: green.
  int green = 0;
  for (int y = 250; y < 550; y += 4) {
    for (int x = 860; x < 1060; x += 4) {
      if (Dominant(At(image, x, y), 'g', 1.3f)) ++green;
    }
  }
  EXPECT_GT(green, 200) << "skin 3 on the preview model";
}

TEST_P(MenuScreenshot, TheBoxViewFromNothingFillsAThirdOfTheBar) {
  ASSERT_NO_FATAL_FAILURE(Run("blindbox", R"("BLIND_BOX": {"int": 0})", 400));
  // The bar: 800 wide from x 560, 260 above the panel's bottom.
  EXPECT_TRUE(Near(At(image, 600, 730), 0xF2, 0xC4, 0x3C)) << "the filled third\n" << run.All();
  EXPECT_TRUE(Near(At(image, 800, 730), 0xF2, 0xC4, 0x3C));
  EXPECT_TRUE(Near(At(image, 1000, 730), 0x10, 0x14, 0x18, 20)) << "the rest is empty";
  EXPECT_TRUE(Near(At(image, 1300, 730), 0x10, 0x14, 0x18, 20));
}

TEST_P(MenuScreenshot, TheRevealFromTwoThirdsShowsTheDrawnSkin) {
  ASSERT_NO_FATAL_FAILURE(Run("blindbox", R"("BLIND_BOX": {"int": 66})", 700));
  const std::string out = run.All();
  const size_t at = out.find("blind box: skin ");
  ASSERT_NE(at, std::string::npos) << out;
  const int skin = std::stoi(out.substr(at + 16));
  ASSERT_GE(skin, 1) << "skin 0 is owned from the start";
  ASSERT_LE(skin, 15);
  // The skins' body colours, as the templates give them.
  static const int kColour[16][3] = {{0xE8, 0x35, 0x2E}, {0xF2, 0x8C, 0x28}, {0xF5, 0xD3, 0x27}, {0x8C, 0xD2, 0x3C},
                                     {0x2E, 0xA8, 0x4A}, {0x1F, 0xC9, 0xB8}, {0x2B, 0x8F, 0xE8}, {0x2D, 0x3F, 0xBF},
                                     {0x8A, 0x4A, 0xD8}, {0xD8, 0x4A, 0xC0}, {0xF2, 0x8A, 0xB8}, {0x7A, 0x4A, 0x2A},
                                     {0xF2, 0xF2, 0xF2}, {0x8A, 0x8F, 0x96}, {0x2A, 0x2D, 0x33}, {0xA8, 0xF0, 0xA0}};
  // The box's picture: 460 square, its top 300 below the panel's top (90).
  int body = 0;
  for (int y = 400; y < 840; y += 4) {
    for (int x = 740; x < 1180; x += 4) {
      if (Near(At(image, x, y), kColour[skin][0], kColour[skin][1], kColour[skin][2], 45)) ++body;
    }
  }
  EXPECT_GT(body, 150) << "skin " << skin << " stands where the box was\n" << out;
}

TEST_P(MenuScreenshot, ThePauseShowsTheStoredSwitchesAndSensitivity) {
  ASSERT_NO_FATAL_FAILURE(Run("pause", R"("SENSITIVITY": {"float": 0.25}, "MUSIC": {"int": 0})", 300));
  // The slider: 380 wide ending at x 1310, filled a quarter.
  EXPECT_TRUE(Near(At(image, 960, 680), 0x2E, 0x9B, 0xD7)) << "the filled quarter\n" << run.All();
  EXPECT_TRUE(Near(At(image, 1250, 680), 0x4A, 0x52, 0x5C, 25)) << "the rest";
  // Music off (grey), sound on (green); the toggles end at x 1310.
  EXPECT_TRUE(Near(At(image, 1250, 320), 90, 96, 104, 25)) << "music off";
  EXPECT_TRUE(Near(At(image, 1160, 440), 39, 174, 96, 25)) << "sound on";
}

TEST_P(MenuScreenshot, TheRatingPromptLightsAllFiveStars) {
  // Past the loading curtain, which the prompt does not wait for.
  ASSERT_NO_FATAL_FAILURE(Run("rate", "", 300));
  for (int star = 0; star < 5; ++star) {
    const Rgb c = At(image, 720 + 120 * star, 500);
    EXPECT_TRUE(Near(c, 255, 200, 40, 30)) << "star " << star << " is lit\n" << run.All();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MenuScreenshot, ::testing::ValuesIn(vexa_test::ScreenModes()),
                         [](const ::testing::TestParamInfo<ScreenMode>& info) { return std::string(info.param.name); });

}  // namespace

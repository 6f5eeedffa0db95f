// Runs `vexa --scene SceneGameVexa` from stored checkpoint 7, headless and in a window, and
// checks the screenshot: the roamers' white names on dark plates over their yard on the left.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using testing_support::PixelProbe;
using testing_support::Rgb;
using vexa_test::ScreenMode;

class BotScreenshot : public ::testing::TestWithParam<ScreenMode> {};

TEST_P(BotScreenshot, FromCheckpointSevenTheRoamersShowReadableNameTags) {
  vexa_test::ProcessResult run;
  PixelProbe image;
  ASSERT_NO_FATAL_FAILURE(vexa_test::RunForScreenshot(
      GetParam(), "--scene SceneGameVexa --seconds 2 --seed 7", run, image, [](const std::filesystem::path& data) {
        std::ofstream(data / "save.json") << R"({"format": "vexa-save", "version": 1, "values": {"CHECK_POINT": {"record":
            {"ID": 7, "Position": {"x": 0, "y": 1, "z": 366}, "Direction": {"x": 0, "y": 0, "z": 0}}}}})";
      }));
  const std::string output = run.All();
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;

  // Six metres into the zone, so the wall behind leaves the camera its distance; seeded, so the
  // roamers and the enemy hunting them stand where they stood when this was written. The left half
  // below the tutorial's panel and above the stick: the yard behind its railing.
  const auto dark = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) < 45; };
  const auto white = [](const Rgb& c) { return std::min({c.r, c.g, c.b}) > 215; };
  int plate = 0, letters = 0;
  for (int y = 160; y < 560; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb c = image.At(x, y);
      if (!dark(c)) continue;
      ++plate;
      // A letter's stroke beside a plate pixel: white on dark, the way a name reads.
      for (int dx = 1; dx <= 3 && x + dx < 640; ++dx) {
        if (white(image.At(x + dx, y))) {
          ++letters;
          break;
        }
      }
    }
  }
  EXPECT_GT(plate, 400) << "the dark plates of their tags\n" << output;
  EXPECT_GT(letters, 40) << "white names on the plates\n" << output;
}

// Headless only: a window's frames follow the wall clock, so where the seeded roamers stand at
// two seconds would depend on the machine's load.
std::vector<ScreenMode> HeadlessOnly() {
  std::vector<ScreenMode> modes;
  for (const ScreenMode& m : vexa_test::ScreenModes()) {
    if (std::string(m.name) == "headless") modes.push_back(m);
  }
  return modes;
}

INSTANTIATE_TEST_SUITE_P(Modes, BotScreenshot, ::testing::ValuesIn(HeadlessOnly()),
                         [](const ::testing::TestParamInfo<ScreenMode>& info) { return std::string(info.param.name); });

}  // namespace

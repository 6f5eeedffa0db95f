// Runs `vexa --scene SceneGameVexa` in a window under Xvfb and headless, and checks the
// screenshot: the player's skin colour near the centre and the stick at the bottom left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/PixelProbe.h"

namespace {

using testing_support::Dominant;
using testing_support::PixelProbe;
using testing_support::Rgb;

struct Mode {
  const char* name;
  std::string launcher;
  std::string extraArgs;
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameScreenshot : public ::testing::TestWithParam<Mode> {};

TEST_P(GameScreenshot, ShowsTheSkinNearTheCentreAndTheStickAtTheBottomLeft) {
  const Mode& mode = GetParam();
  if (std::string(mode.name) == "window") {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
  }
  auto dir = std::filesystem::temp_directory_path() / ("vexa-game-" + std::string(mode.name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto png = dir / "frame.png";
  auto log = dir / "run.log";
  std::string command = mode.launcher + " '" VEXA_BINARY "' --scene SceneGameVexa --size 1280x720 --frames 40 " +
                        mode.extraArgs + " --data-dir '" + (dir / "data").string() + "' --screenshot '" + png.string() +
                        "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = ReadAll(log);
  ASSERT_EQ(status, 0) << command << "\n" << output;
  PixelProbe image;
  ASSERT_TRUE(image.Load(png.string())) << output;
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
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameScreenshot,
    ::testing::Values(Mode{"window", "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null", ""},
                      Mode{"headless", "env -u DISPLAY SDL_VIDEODRIVER=x11", "--headless"}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace

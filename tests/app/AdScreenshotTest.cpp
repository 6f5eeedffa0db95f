// Runs `vexa` through the revive up to the local advertisement, in a window under Xvfb and
// headless, and checks the screenshot of the frame the route ends in: the advertisement's panel
// colour fills the middle of the screen, over the game, the HUD and the popup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/ads/detail/AdPanel.h"
#include "tests/support/PixelProbe.h"

namespace {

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

class AdScreenshot : public ::testing::TestWithParam<Mode> {};

TEST_P(AdScreenshot, ThePanelColourFillsTheMiddleWhileTheAdvertisementShows) {
  const Mode& mode = GetParam();
  if (std::string(mode.name) == "window") {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
  }
  auto dir = std::filesystem::temp_directory_path() / ("vexa-ad-" + std::string(mode.name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto png = dir / "frame.png";
  auto log = dir / "run.log";
  std::string command = mode.launcher + " '" VEXA_BINARY "' --size 1280x720 " + mode.extraArgs + " --data-dir '" +
                        (dir / "data").string() + "' --autoplay '" VEXA_ROUTES_DIR "/advertisement-shows.json' --screenshot '" +
                        png.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = ReadAll(log);
  ASSERT_EQ(status, 0) << command << "\n" << output;
  ASSERT_NE(output.find("autoplay: route done"), std::string::npos) << output;
  PixelProbe image;
  ASSERT_TRUE(image.Load(png.string())) << output;
  ASSERT_EQ(image.Width(), 1280);
  ASSERT_EQ(image.Height(), 720);

  const auto& want = services::detail::kAdPanelColour;
  const auto near = [](int got, float channel) { return std::abs(got - static_cast<int>(channel * 255 + 0.5f)) <= 3; };
  int panel = 0;
  int total = 0;
  for (int y = 720 / 2 - 60; y < 720 / 2 + 60; ++y) {
    for (int x = 1280 / 2 - 200; x < 1280 / 2 + 200; ++x) {
      const Rgb c = image.At(x, y);
      ++total;
      if (near(c.r, want.r) && near(c.g, want.g) && near(c.b, want.b)) ++panel;
    }
  }
  EXPECT_EQ(panel, total) << "the middle of the screen is the panel's colour\n" << output;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdScreenshot,
    ::testing::Values(Mode{"window", "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null", ""},
                      Mode{"headless", "env -u DISPLAY SDL_VIDEODRIVER=x11", "--headless"}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace

// Runs `vexa` through the revive up to the local advertisement, in a window under Xvfb and
// headless, and checks the screenshot of the frame the route ends in: the advertisement's panel
// colour fills the middle of the screen, over the game, the HUD and the popup.
#include <gtest/gtest.h>

#include "services/ads/detail/AdPanel.h"
#include "tests/app/ScreenshotRun.h"
#include "tests/support/PixelProbe.h"

namespace {

using screenshot_test::Mode;
using testing_support::PixelProbe;
using testing_support::Rgb;

class AdScreenshot : public ::testing::TestWithParam<Mode> {};

TEST_P(AdScreenshot, ThePanelColourFillsTheMiddleWhileTheAdvertisementShows) {
  const Mode& mode = GetParam();
  ASSERT_TRUE(screenshot_test::CanRun(mode)) << "xvfb-run is needed (Debian package xvfb)";
  const screenshot_test::Run run(mode, "ad", "--size 1280x720 --autoplay '" VEXA_ROUTES_DIR "/advertisement-shows.json'");
  ASSERT_EQ(run.status, 0) << run.command << "\n" << run.output;
  ASSERT_NE(run.output.find("autoplay: route done"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(mode.drawnBy), std::string::npos) << run.output;
  PixelProbe image;
  ASSERT_TRUE(image.Load(run.png.string())) << run.output;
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
  EXPECT_EQ(panel, total) << "the middle of the screen is the panel's colour\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Modes, AdScreenshot, screenshot_test::Modes(), screenshot_test::ModeName);

}  // namespace

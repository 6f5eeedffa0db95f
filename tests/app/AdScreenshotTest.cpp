// Runs `vexa` through the revive up to the local advertisement, in a window under Xvfb and
// headless, and checks the screenshot of the frame the route ends in: the advertisement's panel
// colour fills the middle of the screen, over the game, the HUD and the popup.
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/ads/detail/AdPanel.h"
#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using testing_support::PixelProbe;
using testing_support::Rgb;
using vexa_test::ScreenMode;

class AdScreenshot : public ::testing::TestWithParam<ScreenMode> {};

TEST_P(AdScreenshot, ThePanelColourFillsTheMiddleWhileTheAdvertisementShows) {
  vexa_test::ProcessResult run;
  PixelProbe image;
  ASSERT_NO_FATAL_FAILURE(vexa_test::RunForScreenshot(
      GetParam(), "--autoplay '" VEXA_ROUTES_DIR "/advertisement-shows.json'", run, image));
  const std::string output = run.All();
  ASSERT_NE(output.find("autoplay: route done"), std::string::npos) << output;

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
}

INSTANTIATE_TEST_SUITE_P(Modes, AdScreenshot, ::testing::ValuesIn(vexa_test::ScreenModes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

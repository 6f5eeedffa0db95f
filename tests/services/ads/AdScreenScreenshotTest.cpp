// A rewarded ad of the mediation stand-in drawn offscreen: its panel fills the screen with the
// close button in the corner over the banner, and once it has closed the banner shows at the
// bottom centre.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/render/Presentation.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/LocalMediationSdk.h"
#include "services/ads/detail/AdPanel.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempFolder.h"

namespace {

using services::MediationFormat;
using testing_support::Rgb;

// Draws a rewarded ad offscreen and judges the picture by the share of pixels that have an
// expected colour. The fixture opens a windowless presentation on its world, advances time in
// ticks of 0.02 s, and saves a frame as a PNG that a pixel probe reads back. The test starts the
// SDK, gets the banner up, shows the ad over it and takes a frame, then closes the panel and takes
// another. The rectangles for the middle and the banner serve both frames, so the same areas are
// compared before and after the close.
constexpr const char* kKey = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv";
constexpr const char* kRewarded = "0123456789abcdef";
constexpr const char* kBanner = "fedcba9876543210";

// Scales a 0 to 1 channel to 0 to 255 with rounding: 0.5 becomes 128, so 125 to 131 pass at the
// default tolerance.
bool Near(const Rgb& c, const engine::Color& want, int tolerance = 3) {
  const auto near = [&](int got, float channel) { return std::abs(got - static_cast<int>(channel * 255 + 0.5f)) <= tolerance; };
  return near(c.r, want.r) && near(c.g, want.g) && near(c.b, want.b);
}

class MediationAdsScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    engine::SetDataFolder(data.path);
    engine::StoredSettings::CloseGlobal();
    engine::RegisterUiComponents();
    engine::PresentationSettings ps;
    ps.headless = true;
    ps.offscreen = true;
    std::string error;
    ASSERT_TRUE(presentation.Open(*world, ps, error)) << error;
    engine::ConnectUi(*world);
  }
  void TearDown() override {
    // The presentation was opened on this world, so it closes before the world is destroyed.
    presentation.Close();
    world.reset();
    engine::StoredSettings::CloseGlobal();
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest tick, so a product just under a whole number loses none:
    // 0.2 s gives 10 ticks.
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) world->Tick(0.02);
  }
  /// Draws the next frame into a file and reads it back.
  void Shot(const std::string& name, testing_support::PixelProbe& image) {
    const std::string png = (data / (name + ".png")).string();
    // The request must precede the tick, because that tick draws the frame; each shot thus also
    // moves time on by 0.02 s.
    presentation.Screenshot(png);
    world->Tick(0.02);
    ASSERT_TRUE(presentation.ScreenshotsSucceeded());
    ASSERT_TRUE(image.Load(png));
  }
  engine::RectBox RectOf(const char* name) {
    // Lays out first, so the rectangle is current even if nodes were just created. A missing name
    // is recorded as a failure and gives an empty box.
    engine::UiSystem::Of(*world).Layout();
    engine::Node* n = world->FindNode(name);
    EXPECT_NE(n, nullptr) << name;
    return n != nullptr ? n->GetComponent<engine::UiRect>()->ScreenRect() : engine::RectBox{};
  }
  /// Pixels of `box`, shrunk by `inset` on each side, that have the colour.
  static double Share(const testing_support::PixelProbe& image, engine::RectBox box, const engine::Color& colour, int inset) {
    int hits = 0;
    int total = 0;
    for (int y = static_cast<int>(box.min.y) + inset; y < static_cast<int>(box.max.y) - inset; ++y) {
      for (int x = static_cast<int>(box.min.x) + inset; x < static_cast<int>(box.max.x) - inset; ++x) {
        ++total;
        if (Near(image.At(x, y), colour)) ++hits;
      }
    }
    // A fraction from 0 to 1, and 0 for a box that the inset leaves empty.
    return total > 0 ? static_cast<double>(hits) / total : 0;
  }

  testing_support::TempFolder data;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::Presentation presentation;
};

TEST_F(MediationAdsScreenshot, TheRewardedPanelAndItsCloseButtonCoverTheScreenAndTheBannerShowsOnceItCloses) {
  auto& sdk = world->GetSystem<services::LocalMediationSdk>();
  ASSERT_TRUE(sdk.Initialize(kKey));
  // A load asked for before start-up has finished fails, so the SDK gets its 10 ticks first.
  Seconds(0.2);
  sdk.LoadAd(MediationFormat::Rewarded, kRewarded);
  sdk.CreateBanner(kBanner, 7);
  sdk.ShowBanner(kBanner);
  Seconds(0.4);
  // The banner has to be up before the ad, or the first shot could not show it being covered.
  ASSERT_TRUE(sdk.BannerShowing());
  sdk.ShowAd(MediationFormat::Rewarded, kRewarded, "Shield_PopUp");
  Seconds(1);
  ASSERT_TRUE(sdk.PanelShowing());

  testing_support::PixelProbe during;
  ASSERT_NO_FATAL_FAILURE(Shot("during", during));
  // x from 440 to 840 and y from 300 to 420, which is 48000 sampled pixels.
  const engine::RectBox middle{{1280 / 2 - 200, 720 / 2 - 60}, {1280 / 2 + 200, 720 / 2 + 60}};
  EXPECT_EQ(Share(during, middle, services::detail::kAdPanelColour, 0), 1.0) << "the panel fills the middle";
  const engine::RectBox close = RectOf("btnAdClose");
  EXPECT_GT(close.min.x, 1280 * 0.8) << "top right";
  // UI y grows upwards, so above 504 of 720 means near the top.
  EXPECT_GT(close.min.y, 720 * 0.7);
  // The close button is dark over the violet (its X aside).
  int dark = 0;
  // Samples a strip 8 pixels high, starting 2 pixels inside the button's lower edge.
  for (int y = static_cast<int>(close.min.y) + 2; y < static_cast<int>(close.min.y) + 10; ++y) {
    for (int x = static_cast<int>(close.min.x) + 2; x < static_cast<int>(close.max.x) - 2; ++x) {
      const Rgb c = during.At(x, y);
      if (c.r < 30 && c.g < 30 && c.b < 60 && !Near(c, services::detail::kAdPanelColour)) ++dark;
    }
  }
  EXPECT_GT(dark, 0) << "the close button is drawn";
  const engine::RectBox banner = RectOf("MediationBannerStrip");
  EXPECT_GT(Share(during, banner, services::detail::kAdPanelColour, 4), 0.99) << "the ad covers the banner";

  sdk.ClosePanel();
  world->Tick(0.02);
  testing_support::PixelProbe after;
  ASSERT_NO_FATAL_FAILURE(Shot("after", after));
  EXPECT_NEAR(banner.Center().x, 640, 1);
  EXPECT_NEAR(banner.min.y, 0, 1);
  EXPECT_GT(Share(after, banner, services::detail::kBannerColour, 2), 0.5) << "the banner at the bottom centre";
  EXPECT_EQ(Share(after, middle, services::detail::kAdPanelColour, 0), 0.0) << "the panel is gone";
}

}  // namespace

// The sandbox scene headless: its widgets work by name, the pad moves the capsule, and an
// offscreen frame shows what a click changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiProbe.h"
#include "tests/app/SandboxFixture.h"
#include "tests/engine/render/PixelProbe.h"

using sandbox_test::Sandbox;

TEST(SandboxHeadless, ClickingTheButtonByNameChangesTheLabelAndRaisesTheBanner) {
  Sandbox s(false);
  engine::UiProbe probe(*s.world);
  EXPECT_EQ(probe.ReadText("txtLabel"), "Press the button");
  EXPECT_EQ(probe.ReadText("txtButton"), "Change label");
  ASSERT_TRUE(probe.Click("btnChange"));
  EXPECT_EQ(probe.ReadText("txtLabel"), "Clicked 1 time");
  EXPECT_EQ(probe.ReadText("txtBanner"), "Button pressed 1");
  auto* banner = s.world->FindNode("Banner")->GetComponent<engine::AlphaGroup>();
  s.Step(20);
  EXPECT_FLOAT_EQ(banner->Alpha(), 1.0f);
  // The banner grew around its text and never takes a press.
  EXPECT_GT(s.ScreenRectOf("Banner").Width(), s.ScreenRectOf("txtBanner").Width());
  ASSERT_TRUE(probe.Click("txtButton"));  // the label on the button lets the press through
  EXPECT_EQ(probe.ReadText("txtLabel"), "Clicked 2 times");
  s.Step(150);
  EXPECT_FLOAT_EQ(banner->Alpha(), 0.0f);
}

TEST(SandboxHeadless, DragPadMovesTheCapsuleAndTheSliderSetsTheMusicVolume) {
  Sandbox s(false);
  engine::UiProbe probe(*s.world);
  engine::Node* capsule = s.world->FindNode("Player");
  engine::Vec3 before = capsule->Position();
  ASSERT_TRUE(probe.Drag("DragPad", {100, 50}));
  engine::Vec3 moved = capsule->Position() - before;
  EXPECT_NEAR(moved.x, 1.0f, 1e-3f);
  EXPECT_NEAR(moved.z, 0.5f, 1e-3f);

  auto* music = s.world->FindNode("Music")->GetComponent<engine::AudioSource>();
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  engine::RectBox track = s.ScreenRectOf("sliderMusic");
  engine::UiSystem& ui = engine::UiSystem::Of(*s.world);
  engine::Vec2 at(track.min.x + track.Width() * 0.8f, track.Center().y);
  ui.FeedPointer({0, at, engine::PointerPhase::Began});
  s.Step();
  ui.FeedPointer({0, at, engine::PointerPhase::Ended});
  s.Step();
  EXPECT_NEAR(music->volume, 0.8f, 1e-3f);
  EXPECT_EQ(probe.ReadText("txtSlider"), "Music 80%");
}

TEST(SandboxOffscreen, DrawnFrameShowsTheClickedLabel) {
  Sandbox s(true);
  engine::UiProbe probe(*s.world);
  ASSERT_TRUE(probe.Click("btnChange"));
  auto dir = std::filesystem::temp_directory_path() / ("vexa-sandbox-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string png = (dir / "clicked.png").string();
  s.presentation.Screenshot(png);
  s.Step();
  ASSERT_TRUE(s.presentation.ScreenshotsSucceeded());
  testing_support::PixelProbe image;
  ASSERT_TRUE(image.Load(png));
  // "Clicked" is drawn in its markup colour (#FFD24A): yellow pixels inside the label's rectangle.
  engine::RectBox label = s.ScreenRectOf("txtLabel");
  int yellow = 0;
  for (int y = static_cast<int>(label.min.y); y < static_cast<int>(label.max.y); ++y) {
    for (int x = static_cast<int>(label.min.x); x < static_cast<int>(label.max.x); ++x) {
      testing_support::Rgb c = image.At(x, y);
      if (c.r > 200 && c.g > 160 && c.b < 120) ++yellow;
    }
  }
  EXPECT_GT(yellow, 200);
  std::filesystem::remove_all(dir);
}

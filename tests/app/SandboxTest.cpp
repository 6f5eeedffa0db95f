// The sandbox scene headless: its widgets work by name, the pad moves the capsule, and an
// offscreen frame shows what a click changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiProbe.h"
#include "tests/app/SandboxFixture.h"
#include "tests/support/PixelProbe.h"

using sandbox_test::Sandbox;

// Drives the sandbox scene through widgets found by name, pointer events and the input queue, then
// checks texts, positions, volume, time scale and pixels. Each test builds its own Sandbox, drawn
// offscreen only where pixels are read. Injected input and fades need stepped frames before their
// effect is checked, whereas the text after a UiProbe click is read at once. For a picture, a test
// requests a screenshot, steps one frame and then loads the PNG.
TEST(SandboxHeadless, ClickingTheButtonByNameChangesTheLabelAndRaisesTheBanner) {
  Sandbox s(false);
  engine::UiProbe probe(*s.world);
  EXPECT_EQ(probe.ReadText("txtLabel"), "Press the button");
  EXPECT_EQ(probe.ReadText("txtButton"), "Change label");
  ASSERT_TRUE(probe.Click("btnChange"));
  EXPECT_EQ(probe.ReadText("txtLabel"), "Clicked 1 time");
  EXPECT_EQ(probe.ReadText("txtBanner"), "Button pressed 1");
  auto* banner = s.world->FindNode("Banner")->GetComponent<engine::AlphaGroup>();
  // A step is 1/60 s, so 20 frames give the banner a third of a second to become fully opaque.
  s.Step(20);
  EXPECT_FLOAT_EQ(banner->Alpha(), 1.0f);
  // The banner grew around its text and never takes a press.
  EXPECT_GT(s.ScreenRectOf("Banner").Width(), s.ScreenRectOf("txtBanner").Width());
  ASSERT_TRUE(probe.Click("txtButton"));  // the label on the button lets the press through
  EXPECT_EQ(probe.ReadText("txtLabel"), "Clicked 2 times");
  // 150 frames are 2.5 s, by which time the banner must have faded out again after the second
  // click.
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
  // A drag of 100 pixels across and 50 up moves the capsule 1.0 along x and 0.5 along z: 0.01
  // units per pixel, with screen up mapped to z.
  EXPECT_NEAR(moved.x, 1.0f, 1e-3f);
  EXPECT_NEAR(moved.z, 0.5f, 1e-3f);

  auto* music = s.world->FindNode("Music")->GetComponent<engine::AudioSource>();
  // The starting volume is pinned so that the later 0.8 can only come from the slider.
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  engine::RectBox track = s.ScreenRectOf("sliderMusic");
  engine::UiSystem& ui = engine::UiSystem::Of(*s.world);
  // A point 80% along the track: with a left edge at 100 and a width of 200, x would be 260.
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
  // Screenshot only places the request; the frame drawn by this step fulfils it, so success can be
  // checked only afterwards.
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
      // The markup colour is 255, 210, 74 in decimal, so it passes all three limits with room for
      // blended glyph edges. White text fails on blue.
      if (c.r > 200 && c.g > 160 && c.b < 120) ++yellow;
    }
  }
  EXPECT_GT(yellow, 200);

  // The badge's picture is orange on its left half and purple on its right, drawn the right way
  // round; the timer's quarter fill from twelve o'clock covers only the upper right.
  engine::RectBox badge = s.ScreenRectOf("imgBadge");
  // A quarter and three quarters of the width fall in the middle of each half, well away from the
  // seam.
  testing_support::Rgb left = image.At(static_cast<int>(badge.min.x + badge.Width() * 0.25f), static_cast<int>(badge.Center().y));
  testing_support::Rgb right = image.At(static_cast<int>(badge.min.x + badge.Width() * 0.75f), static_cast<int>(badge.Center().y));
  // Orange is told by red 200 and green 120, purple by blue 200 and red 120. A mirrored picture
  // would swap the sides and fail.
  EXPECT_NEAR(left.r, 200, 8);
  EXPECT_NEAR(left.g, 120, 8);
  EXPECT_NEAR(right.b, 200, 8);
  EXPECT_NEAR(right.r, 120, 8);
  engine::RectBox timer = s.ScreenRectOf("imgTimer");
  // Takes fractions of the timer's rectangle, with fy rising from the bottom, so 0.75, 0.75 is the
  // upper right quarter. It is true only when all three channels are above 225.
  auto grey = [&](float fx, float fy) {
    testing_support::Rgb c = image.At(static_cast<int>(timer.min.x + timer.Width() * fx), static_cast<int>(timer.min.y + timer.Height() * fy));
    return c.r > 225 && c.g > 225 && c.b > 225;
  };
  EXPECT_TRUE(grey(0.75f, 0.75f));
  EXPECT_FALSE(grey(0.25f, 0.75f));
  EXPECT_FALSE(grey(0.75f, 0.25f));
  EXPECT_FALSE(grey(0.25f, 0.25f));
  std::filesystem::remove_all(dir);
}

TEST(SandboxConsole, BackquoteOpensTheConsoleWhichTakesTypingAndCommandsInsteadOfTheWidgets) {
  Sandbox s(false);
  // The world hands out its console through a more general type; the cast gives null if it is some
  // other console.
  auto* console = dynamic_cast<engine::ConsoleOverlay*>(&s.world->Console());
  ASSERT_NE(console, nullptr);
  console->Start();
  engine::Input& input = engine::Input::Of(*s.world);
  input.Inject(engine::InputEvent::KeyDown(engine::Key::Backquote));
  // A keyboard sends the character along with the key. The exact comparison of the input line
  // below also proves that this backquote was not typed into the console it opened.
  input.Inject(engine::InputEvent::Text("`"));
  s.Step();
  input.Inject(engine::InputEvent::KeyUp(engine::Key::Backquote));
  EXPECT_TRUE(console->Visible());
  input.Inject(engine::InputEvent::Text("timescale 0.25"));
  s.Step();
  EXPECT_EQ(console->input, "timescale 0.25");
  input.Inject(engine::InputEvent::KeyDown(engine::Key::Enter));
  s.Step();
  EXPECT_DOUBLE_EQ(s.world->TimeScale(), 0.25);
  // Enter both runs the command and empties the line, ready for the next one.
  EXPECT_TRUE(console->input.empty());
  input.Inject(engine::InputEvent::KeyUp(engine::Key::Enter));
  input.Inject(engine::InputEvent::KeyDown(engine::Key::Escape));
  s.Step();
  EXPECT_FALSE(console->Visible());
}

TEST(SandboxConsole, OpenConsoleIsDrawnOverTheFrame) {
  Sandbox s(true);
  auto* console = dynamic_cast<engine::ConsoleOverlay*>(&s.world->Console());
  ASSERT_NE(console, nullptr);
  console->Start();
  engine::log::Warn("test", "a warning for the console");
  // The SDK's lines carry colour markup: the console draws it as colour, not as text.
  engine::log::Warn("norvo", "<color=#00FF00> green words from the publisher SDK </color>");
  auto dir = std::filesystem::temp_directory_path() / ("vexa-console-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto shoot = [&](const std::string& name) {
    std::string png = (dir / name).string();
    s.presentation.Screenshot(png);
    s.Step();
    testing_support::PixelProbe image;
    EXPECT_TRUE(image.Load(png));
    return image;
  };
  testing_support::PixelProbe closed = shoot("closed.png");
  console->SetVisible(true);
  testing_support::PixelProbe open = shoot("open.png");
  // The console's window covers the top left; the sky there turns dark, and its text is drawn.
  testing_support::Rgb skyBefore = closed.At(120, 650);
  testing_support::Rgb under = open.At(120, 650);
  EXPECT_GT(skyBefore.b, 150);
  EXPECT_LT(under.b, 80);
  int bright = 0;
  for (int y = 400; y < 700; ++y) {
    for (int x = 10; x < 700; ++x) {
      testing_support::Rgb c = open.At(x, y);
      if (c.r > 180 && c.g > 150) ++bright;
    }
  }
  EXPECT_GT(bright, 50) << "console text";
  int green = 0;
  for (int y = 400; y < 700; ++y) {
    for (int x = 10; x < 760; ++x) {
      testing_support::Rgb c = open.At(x, y);
      if (c.g > 180 && c.r < 90 && c.b < 90) ++green;
    }
  }
  EXPECT_GT(green, 50) << "the SDK line in its colour";
  std::filesystem::remove_all(dir);
}

TEST(SandboxHeadless, TouchesFromTheInputSystemReachTheWidgets) {
  Sandbox s(false);
  engine::RectBox button = s.ScreenRectOf("btnChange");
  engine::Input& input = engine::Input::Of(*s.world);
  // A finger other than the mouse: the press and the lift come through the window's input path.
  input.Inject(engine::InputEvent::PointerDown(3, button.Center()));
  s.Step();
  // The press is tracked under the pointer's own id, so the lift must carry the same 3 to end it
  // and complete the click.
  EXPECT_TRUE(engine::UiSystem::Of(*s.world).IsPressed(3));
  input.Inject(engine::InputEvent::PointerUp(3, button.Center()));
  s.Step(2);
  engine::UiProbe probe(*s.world);
  EXPECT_EQ(probe.ReadText("txtLabel"), "Clicked 1 time");
  EXPECT_FALSE(engine::UiSystem::Of(*s.world).IsPressed(3));
}

TEST(SandboxConsole, OpenConsoleOwnsTheKeyboardAndTheCapsuleStaysPut) {
  Sandbox s(false);
  auto* console = dynamic_cast<engine::ConsoleOverlay*>(&s.world->Console());
  ASSERT_NE(console, nullptr);
  console->Start();
  engine::Input& input = engine::Input::Of(*s.world);
  engine::Node* capsule = s.world->FindNode("Player");
  auto press = [&](engine::Key key, const char* text) {
    input.Inject(engine::InputEvent::KeyDown(key));
    if (text != nullptr) input.Inject(engine::InputEvent::Text(text));
  };
  press(engine::Key::Backquote, "`");
  s.Step();
  input.Inject(engine::InputEvent::KeyUp(engine::Key::Backquote));
  ASSERT_TRUE(console->Visible());
  const engine::Vec3 before = capsule->Position();
  // Typing "se" holds S and E down: in the game they would move the capsule and raise it.
  press(engine::Key::S, "s");
  press(engine::Key::E, "e");
  s.Step(30);
  EXPECT_EQ(console->input, "se");
  EXPECT_EQ(capsule->Position(), before);
  // Closed with the keys still held: they stay the console's until they are let go.
  press(engine::Key::Escape, nullptr);
  s.Step();
  ASSERT_FALSE(console->Visible());
  s.Step(10);
  EXPECT_EQ(capsule->Position(), before);
  input.Inject(engine::InputEvent::KeyUp(engine::Key::S));
  input.Inject(engine::InputEvent::KeyUp(engine::Key::E));
  input.Inject(engine::InputEvent::KeyUp(engine::Key::Escape));
  s.Step();
  // A fresh press reaches the game again.
  press(engine::Key::E, "e");
  s.Step(10);
  EXPECT_GT(capsule->Position().y, before.y);
  EXPECT_EQ(console->input, "se");
}

// Runs `vexa --scene SceneSandbox` in a window under Xvfb and headless, and checks the
// screenshot where the scene, laid out here without drawing, puts the floor, the button and the
// label.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/Camera.h"
#include "tests/app/SandboxFixture.h"
#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using testing_support::Dominant;
using testing_support::PixelProbe;
using testing_support::Rgb;
using vexa_test::ScreenMode;

class SandboxScreenshot : public ::testing::TestWithParam<ScreenMode> {};

TEST_P(SandboxScreenshot, ShowsTheFloorTheButtonInItsRectangleAndTheLabelText) {
  vexa_test::ProcessResult run;
  PixelProbe image;
  ASSERT_NO_FATAL_FAILURE(vexa_test::RunForScreenshot(GetParam(), "--scene SceneSandbox --frames 20", run, image));
  const std::string output = run.All();
  // The publisher SDK reports its unreachable services (nothing listens on loopback here); the
  // scene itself must load and run without an error.
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("[error]") != std::string::npos && line.find("[norvo]") == std::string::npos) ADD_FAILURE() << line;
  }

  // Where things are, from the same scene laid out here.
  sandbox_test::Sandbox s(false);
  s.Step(19);
  engine::Camera* camera = engine::Camera::Main(*s.world);
  ASSERT_NE(camera, nullptr);
  engine::Vec3 floorPoint = camera->WorldToScreenPoint({1.5f, 0, -1});
  ASSERT_EQ(engine::UiSystem::Of(*s.world).HitTest({floorPoint.x, floorPoint.y}), nullptr) << "the floor point is under a widget";
  Rgb floor = image.Around(floorPoint, 2);
  EXPECT_TRUE(Dominant(floor, 'g')) << "floor " << floor.r << "," << floor.g << "," << floor.b;

  // The button's blue fills its rectangle: just inside each corner, and nothing blue just outside.
  engine::RectBox button = s.ScreenRectOf("btnChange");
  for (engine::Vec2 p : {button.min + engine::Vec2(6, 6), button.max - engine::Vec2(6, 6),
                         engine::Vec2(button.min.x + 6, button.max.y - 6), engine::Vec2(button.max.x - 6, button.min.y + 6)}) {
    Rgb c = image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Dominant(c, 'b', 1.5f)) << "inside the button at " << p.x << "," << p.y << ": " << c.r << "," << c.g << "," << c.b;
  }
  Rgb outside = image.At(static_cast<int>(button.min.x) - 6, static_cast<int>(button.Center().y));
  EXPECT_FALSE(Dominant(outside, 'b', 1.5f)) << outside.r << "," << outside.g << "," << outside.b;

  // The label's panel is dark and its text white: both show inside the text's rectangle, and the
  // white stays within the middle where the centred words are.
  engine::RectBox label = s.ScreenRectOf("txtLabel");
  int white = 0;
  int dark = 0;
  int whiteAtEdges = 0;
  for (int y = static_cast<int>(label.min.y); y < static_cast<int>(label.max.y); ++y) {
    for (int x = static_cast<int>(label.min.x); x < static_cast<int>(label.max.x); ++x) {
      Rgb c = image.At(x, y);
      bool isWhite = std::min({c.r, c.g, c.b}) > 200;
      if (isWhite) ++white;
      if (std::max({c.r, c.g, c.b}) < 70) ++dark;
      if (isWhite && (x < label.min.x + 40 || x > label.max.x - 40)) ++whiteAtEdges;
    }
  }
  EXPECT_GT(white, 500) << "label text";
  EXPECT_GT(dark, 5000) << "label panel";
  EXPECT_EQ(whiteAtEdges, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SandboxScreenshot, ::testing::ValuesIn(vexa_test::ScreenModes()),
                         [](const ::testing::TestParamInfo<ScreenMode>& info) { return std::string(info.param.name); });

}  // namespace

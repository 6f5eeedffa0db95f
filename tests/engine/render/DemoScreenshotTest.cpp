// Runs the demo program in a window under Xvfb and headless, lets it hold a key so the capsule
// walks, and checks the screenshot's pixels where the same scene, stepped here without drawing,
// says the floor, a box, the capsule and the sky are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/PixelProbe.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardMover.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/window/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using testing_support::Dominant;
using testing_support::PixelProbe;
using testing_support::Rgb;

constexpr int kFrames = 40;  // holding A for 40 frames of 1/60 s walks the capsule 2 units

struct Expected {
  engine::Vec3 floor;
  engine::Vec3 redBoxTop;
  engine::Vec3 capsule;
  engine::Vec3 capsuleStart;
  engine::Vec3 sky;
};

// The same scene and input, stepped headless: where things should appear on a 1280x720 screen.
Expected ExpectedPoints() {
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterInputComponents();
  engine::RegisterCameraComponents();
  testing_support::HeadlessWorld world;
  world->GetSystem<engine::WindowSystem>().SetScreenSize(1280, 720);
  std::string error;
  auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("RenderDemo"), error);
  EXPECT_NE(scene, nullptr) << error;
  world->ReplaceActiveScene(std::move(scene));
  engine::Input::Of(*world).Inject(engine::InputEvent::KeyDown(engine::Key::A));
  world.Step(kFrames);
  engine::Camera* camera = engine::Camera::Main(*world);
  EXPECT_NE(camera, nullptr);
  engine::Node* player = world->FindNode("Player");
  EXPECT_NEAR(player->Position().x, -2.0f, 0.05f) << "the held key should have walked the capsule";
  return {camera->WorldToScreenPoint({5, 0, -1}), camera->WorldToScreenPoint({3, 1, 2}),
          camera->WorldToScreenPoint(player->Position()), camera->WorldToScreenPoint({0, 1, 0}),
          {640, 715, 0}};
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Mode {
  const char* name;
  /// Put before the program: how it is started.
  std::string launcher;
  std::string extraArgs;
  const char* driver;
  /// What the log says about sound: OpenAL (its null driver) in the window, silence headless.
  const char* audio;
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class DemoScreenshot : public ::testing::TestWithParam<Mode> {};

TEST_P(DemoScreenshot, ShowsTheLitSceneWithTheCapsuleMovedByKeys) {
  const Mode& mode = GetParam();
  if (std::string(mode.name) == "window") {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("vexa-demo-" + std::string(mode.name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path png = dir / "frame.png";
  std::filesystem::path log = dir / "run.log";
  std::string command = mode.launcher + " '" VEXA_RENDER_DEMO "' " + mode.extraArgs + " --frames " +
                        std::to_string(kFrames) + " --hold A --screenshot '" + png.string() + "' > '" + log.string() +
                        "' 2>&1";
  int status = std::system(command.c_str());
  std::string output = ReadAll(log);
  ASSERT_EQ(status, 0) << command << "\n" << output;
  EXPECT_NE(output.find(std::string("video driver: ") + mode.driver), std::string::npos) << output;
  if (*mode.audio != '\0') {
    EXPECT_NE(output.find(mode.audio), std::string::npos) << output;
  }
  EXPECT_EQ(output.find("cannot be loaded"), std::string::npos) << output;

  PixelProbe image;
  ASSERT_TRUE(image.Load(png.string())) << "no readable PNG at " << png;
  ASSERT_EQ(image.Width(), 1280);
  ASSERT_EQ(image.Height(), 720);

  Expected at = ExpectedPoints();
  Rgb floor = image.Around(at.floor, 2);
  EXPECT_TRUE(Dominant(floor, 'g')) << "floor " << floor.r << "," << floor.g << "," << floor.b;
  Rgb box = image.Around(at.redBoxTop, 2);
  EXPECT_TRUE(Dominant(box, 'r', 2.0f)) << "red box " << box.r << "," << box.g << "," << box.b;
  Rgb capsule = image.Around(at.capsule, 2);
  EXPECT_GT(std::min({capsule.r, capsule.g, capsule.b}), 150) << "capsule " << capsule.r << "," << capsule.g << "," << capsule.b;
  Rgb left = image.Around(at.capsuleStart, 2);
  EXPECT_TRUE(Dominant(left, 'g')) << "where the capsule started, now floor: " << left.r << "," << left.g << "," << left.b;
  Rgb sky = image.At(at.sky);
  EXPECT_NEAR(sky.r, 0x8F, 6);
  EXPECT_NEAR(sky.g, 0xA3, 6);
  EXPECT_NEAR(sky.b, 0xB8, 6);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DemoScreenshot,
    ::testing::Values(Mode{"window", "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null", "", "x11",
                           "playing through openal"},
                      // No X server at all: DISPLAY is removed, and SDL would fail if it were asked.
                      Mode{"headless", "env -u DISPLAY SDL_VIDEODRIVER=x11", "--headless", "egl-surfaceless", ""}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace

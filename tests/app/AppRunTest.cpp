// Runs the real vexa binary: boot, bounded runs, and refused content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using vexa_test::ProcessResult;
using vexa_test::RunVexa;

// Starts the binary as a separate process and judges it from outside, by its exit code, its
// printed text and the files it leaves. Code 0 means a run that reached its bound or a request for
// help; code 2 means refused arguments or a scene that cannot be loaded. Output is attached to
// most checks, because a failure in the child process is otherwise invisible here.
TEST(AppRunTest, HeadlessBoundedRunBootsRunsTheSdkAndQuits) {
  const auto data = std::filesystem::path(vexa_test::FreshDir("bounded")) / "data";
  const ProcessResult r = RunVexa("--headless --frames 120 --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 0) << r.All();
  for (const char* line : {"CoreGame booted", "stopped after 120 frames", "NFile init complete", "NAction init complete",
                           "NThreadService init complete", "On Game Stop", "Save Data finished"}) {
    EXPECT_NE(r.All().find(line), std::string::npos) << line << "\n" << r.All();
  }
  // The first `data` is the folder given on the command line; the run makes the second one beneath
  // it.
  EXPECT_TRUE(std::filesystem::exists(data / "data" / "Sdk" / "Data.txt"));
}

// One second of game time is 144 frames however fast the machine runs them, so the count can be
// checked exactly.
TEST(AppRunTest, SecondsBoundUsesGameTime) {
  const ProcessResult r = RunVexa("--headless --seconds 1");
  EXPECT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.All().find("stopped after 144 frames"), std::string::npos) << r.All();
}

TEST(AppRunTest, SceneWithAnUnknownFieldExitsTwoNamingFileNodeAndField) {
  const auto file = std::filesystem::path(vexa_test::FreshDir("broken")) / "broken.json";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the process reads it. `speed` is the field the scene loader must reject.
  std::ofstream(file) << R"({"name": "Broken", "nodes": [{"name": "Boot", "components": [{"type": "CoreGame", "speed": 3}]}]})";
  const ProcessResult r = RunVexa("--headless --scene " + file.string());
  EXPECT_EQ(r.exitCode, 2) << r.All();
  EXPECT_NE(r.All().find(file.string()), std::string::npos) << r.All();
  EXPECT_NE(r.All().find("node 'Boot'"), std::string::npos) << r.All();
  EXPECT_NE(r.All().find("field 'speed'"), std::string::npos) << r.All();
}

TEST(AppRunTest, BadArgumentsExitTwoWithUsage) {
  const ProcessResult r = RunVexa("--frames nope");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.All().find("usage: vexa"), std::string::npos) << r.All();
  // Asking for help is not an error, so the exit code is 0, unlike the bad argument above.
  const ProcessResult help = RunVexa("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.All().find("--headless"), std::string::npos);
}

TEST(AppRunTest, MissingSceneExitsTwo) {
  const ProcessResult r = RunVexa("--headless --scene NoSuchScene");
  EXPECT_EQ(r.exitCode, 2) << r.All();
  EXPECT_NE(r.All().find("NoSuchScene"), std::string::npos) << r.All();
}

TEST(AppRunTest, ScreenshotOfTheRenderDemoInAWindowAndHeadless) {
  for (const vexa_test::ScreenMode& mode : vexa_test::ScreenModes()) {
    SCOPED_TRACE(mode.name);
    ProcessResult r;
    testing_support::PixelProbe probe;
    // A fatal failure inside the helper only leaves the helper; this wrapper ends the test too,
    // before pixels are read from an image that may not have loaded.
    ASSERT_NO_FATAL_FAILURE(vexa_test::RunForScreenshot(mode, "--scene RenderDemo", r, probe));
    // The lit floor fills the lower middle of the view; the sky is above it.
    EXPECT_TRUE(testing_support::Dominant(probe.At(640, 100), 'g')) << r.All();
    // Rows count from the bottom, so y 700 is near the top of the picture and y 100 above is near
    // its foot.
    const testing_support::Rgb sky = probe.At(640, 700);
    EXPECT_GT(sky.b, sky.r) << r.All();
  }
}

}  // namespace

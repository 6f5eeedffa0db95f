// Runs the real vexa binary: boot, bounded runs, and refused content.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "tests/support/PixelProbe.h"
#include "tests/support/RunProcess.h"

namespace {

using testing_support::ProcessResult;

ProcessResult RunVexa(const std::string& args) {
  // Appended in place: g++ 12 reports a false -Warray-bounds for a chain of operator+ here.
  std::string command = VEXA_BINARY;
  command.append(" ").append(args);
  return testing_support::RunProcess(command);
}

std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("vexa-app-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(AppRunTest, HeadlessBoundedRunBootsRunsTheSdkAndQuits) {
  const auto data = TempDir() / "data";
  std::filesystem::remove_all(data);
  const ProcessResult r = RunVexa("--headless --frames 120 --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* line : {"CoreGame booted", "stopped after 120 frames", "NFile init complete", "NAction init complete",
                           "NThreadService init complete", "On Game Stop", "Save Data finished"}) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "data" / "Sdk" / "Data.txt"));
}

TEST(AppRunTest, SecondsBoundUsesGameTime) {
  const ProcessResult r = RunVexa("--headless --seconds 1");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("stopped after 144 frames"), std::string::npos) << r.output;
}

TEST(AppRunTest, SceneWithAnUnknownFieldExitsTwoNamingFileNodeAndField) {
  const auto file = TempDir() / "broken.json";
  std::ofstream(file) << R"({"name": "Broken", "nodes": [{"name": "Boot", "components": [{"type": "CoreGame", "speed": 3}]}]})";
  const ProcessResult r = RunVexa("--headless --scene " + file.string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find(file.string()), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("node 'Boot'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("field 'speed'"), std::string::npos) << r.output;
}

TEST(AppRunTest, BadArgumentsExitTwoWithUsage) {
  const ProcessResult r = RunVexa("--frames nope");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("usage: vexa"), std::string::npos) << r.output;
  const ProcessResult help = RunVexa("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

TEST(AppRunTest, MissingSceneExitsTwo) {
  const ProcessResult r = RunVexa("--headless --scene NoSuchScene");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
}

TEST(AppRunTest, ScreenshotOfTheSandboxSceneInAWindowAndHeadless) {
  struct Case {
    const char* name;
    std::string prefix;
    std::string flags;
  };
  ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
  const std::vector<Case> cases = {
      {"window under Xvfb", "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ", ""},
      {"headless", "env -u DISPLAY ", "--headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shot = TempDir() / (std::string(c.flags.empty() ? "window" : "headless") + ".png");
    std::filesystem::remove(shot);
    const std::string command = c.prefix + VEXA_BINARY + " " + c.flags + " --scene RenderDemo --screenshot " +
                                shot.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    testing_support::PixelProbe probe;
    ASSERT_TRUE(probe.Load(shot.string())) << output;
    EXPECT_EQ(probe.Width(), 1280);
    EXPECT_EQ(probe.Height(), 720);
    // The lit floor fills the lower middle of the view; the sky is above it.
    EXPECT_TRUE(testing_support::Dominant(probe.At(640, 100), 'g')) << output;
    const testing_support::Rgb sky = probe.At(640, 700);
    EXPECT_GT(sky.b, sky.r) << output;
  }
}

}  // namespace

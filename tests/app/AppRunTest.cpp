// Runs the real vexa binary: boot, bounded runs, and refused content.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

ProcessResult RunVexa(const std::string& args) {
  ProcessResult r;
  const std::string command = std::string(VEXA_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("vexa-app-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(AppRunTest, HeadlessBoundedRunBootsAndQuits) {
  const ProcessResult r = RunVexa("--headless --frames 120 --data-dir " + (TempDir() / "data").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("CoreGame booted"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("stopped after 120 frames"), std::string::npos) << r.output;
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

}  // namespace

// Child processes of the vexa binary for the end-to-end tests.
#include "tests/app/VexaProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Content.h"

namespace vexa_test {
namespace {

// Runs the vexa binary through the shell and gathers its exit code or signal and its two output
// streams in a ProcessResult. RunVexa sends both streams to files and reads them once the command
// has ended; RunVexaUntilThenSignal reads standard output through a pipe, so it can react while
// the game still runs. RunForScreenshot builds on RunVexa: it stores an answered consent notice,
// runs the game in one of the ScreenModes and loads the picture written. Their folders come from
// FreshDir, which empties them first.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Decode(int status, ProcessResult& r) {
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
}

}  // namespace

// The process id in the path keeps test processes that run side by side apart. Within one process
// the same name gives the same folder, emptied again.
std::string FreshDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-e2e-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string CopyOfContent(const std::string& name) {
  const std::string dir = FreshDir(name) + "/content";
  std::filesystem::copy(engine::ContentDir(), dir, std::filesystem::copy_options::recursive);
  return dir;
}

size_t Count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  // Matches don't overlap: "aa" in "aaaa" counts 2, at 0 and at 2. The needle must not be empty,
  // or the search would never move on.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

ProcessResult RunVexa(const std::string& args, const std::string& prefix) {
  // Numbers the calls, so that each run has its own folder and doesn't wipe the output of the one
  // before.
  static int serial = 0;
  const std::string dir = FreshDir("run-" + std::to_string(++serial));
  const std::string command =
      prefix + " '" + VEXA_BINARY + "' " + args + " > '" + dir + "/out' 2> '" + dir + "/err' < /dev/null";
  ProcessResult r;
  Decode(std::system(command.c_str()), r);
  r.out = ReadAll(dir + "/out");
  r.err = ReadAll(dir + "/err");
  return r;
}

ProcessResult RunVexaUntilThenSignal(const std::string& args, const std::string& waitFor, int signal) {
  const std::string dir = FreshDir("signalled");
  // With exec the shell is replaced by vexa, so the forked pid is the game's own and the signal
  // reaches it.
  const std::string command = "exec '" + std::string(VEXA_BINARY) + "' " + args + " 2> '" + dir + "/err'";
  ProcessResult r;
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent has closed its write end by now; with that still open, reading would never come to
  // an end of file.
  FILE* out = ::fdopen(fds[0], "r");
  char buffer[4096];
  bool signalled = false;
  // Reading goes on after the signal until the child closes its output, which also keeps a full
  // pipe from blocking it.
  while (std::fgets(buffer, sizeof(buffer), out) != nullptr) {
    r.out += buffer;
    if (!signalled && r.out.find(waitFor) != std::string::npos) {
      ::kill(pid, signal);
      signalled = true;
    }
  }
  std::fclose(out);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Decode(status, r);
  r.err = ReadAll(dir + "/err");
  return r;
}

void PrintTo(const ScreenMode& mode, std::ostream* out) { *out << mode.name; }

const std::vector<ScreenMode>& ScreenModes() {
  static const std::vector<ScreenMode> modes = {
      {"window", "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null VEXA_SERVICES_USER_IN_WINDOW=true", "",
       "on the 'x11' video driver"},
      {"headless", "env -u DISPLAY SDL_VIDEODRIVER=x11", "--headless", "offscreen GL context"},
  };
  return modes;
}

void ConsentAnswered(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir / "settings.json")
      << R"({"version": 1, "int": {"showGDPR": 1, "mediationConsent": 1}, "float": {}, "string": {}})";
}

void RunForScreenshot(const ScreenMode& mode, const std::string& args, ProcessResult& run,
                      testing_support::PixelProbe& image,
                      const std::function<void(const std::filesystem::path& dataDir)>& prepare) {
  if (std::string(mode.name) == "window") {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
  }
  static int serial = 0;
  const std::string dir = FreshDir(std::string("shot-") + mode.name + "-" + std::to_string(++serial));
  const std::string png = dir + "/frame.png";
  // A picture of the game, not of the first start's consent notice.
  ConsentAnswered(dir + "/data");
  // Runs after the consent is stored, so it may add to the data folder or replace the settings.
  if (prepare) prepare(dir + "/data");
  run = RunVexa(mode.flags + " --size 1280x720 " + args + " --data-dir '" + dir + "/data' --screenshot '" + png + "'",
                mode.prefix);
  ASSERT_EQ(run.exitCode, 0) << run.All();
  EXPECT_NE(run.All().find(mode.drawnBy), std::string::npos) << run.All();
  ASSERT_TRUE(image.Load(png)) << run.All();
  ASSERT_EQ(image.Width(), 1280);
  ASSERT_EQ(image.Height(), 720);
}

}  // namespace vexa_test

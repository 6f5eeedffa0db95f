// The screenshot tests' way of running `vexa`: in a window under Xvfb, or headless with no X
// server at all, into a fresh folder, keeping what it printed.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace screenshot_test {

struct Mode {
  const char* name;
  std::string launcher;
  std::string extraArgs;
  /// What the log says about how the frame was drawn.
  const char* drawnBy;
};

inline void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

/// A window under Xvfb, and headless: DISPLAY is removed, so SDL would fail if it were asked.
inline auto Modes() {
  return ::testing::Values(Mode{"window", "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null",
                                "", "on the 'x11' video driver"},
                           Mode{"headless", "env -u DISPLAY SDL_VIDEODRIVER=x11", "--headless", "offscreen GL context"});
}
inline std::string ModeName(const ::testing::TestParamInfo<Mode>& info) { return info.param.name; }

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// One run of `vexa` with `args` and `--screenshot`; its folder goes with it.
struct Run {
  Run(const Mode& mode, const std::string& tag, const std::string& args) {
    dir = std::filesystem::temp_directory_path() / ("vexa-" + tag + "-" + mode.name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    png = dir / "frame.png";
    const auto log = dir / "run.log";
    command = mode.launcher + " '" VEXA_BINARY "' " + args + " " + mode.extraArgs + " --data-dir '" + (dir / "data").string() +
              "' --screenshot '" + png.string() + "' > '" + log.string() + "' 2>&1";
    status = std::system(command.c_str());
    output = ReadAll(log);
  }
  ~Run() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
  std::filesystem::path png;
  std::string command;
  std::string output;
  int status = -1;
};

/// xvfb-run is there when the mode needs it.
inline bool CanRun(const Mode& mode) {
  return std::string(mode.name) != "window" || std::system("command -v xvfb-run > /dev/null") == 0;
}

}  // namespace screenshot_test

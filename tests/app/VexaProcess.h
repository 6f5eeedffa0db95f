// Runs the real vexa binary for the end-to-end tests: with its standard output and error kept
// apart, with a prepared content folder, stopped by a signal once a line has appeared, or in a
// window under Xvfb and headless for a screenshot.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/PixelProbe.h"

namespace vexa_test {

struct ProcessResult {
  /// The exit code, or -1 when the command could not run or a signal ended it.
  int exitCode = -1;
  /// The signal that ended the process, or 0.
  int signal = 0;
  std::string out;
  std::string err;
  /// Both, standard output first.
  std::string All() const { return out + err; }
};

/// Runs `prefix vexa args` through the shell, with nothing on its input, and waits for it.
ProcessResult RunVexa(const std::string& args, const std::string& prefix = "");

/// Starts `vexa args`, reads its standard output until a line holds `waitFor`, sends `signal`
/// and waits for the end. The output read so far and after is in `out`.
ProcessResult RunVexaUntilThenSignal(const std::string& args, const std::string& waitFor, int signal);

/// A folder of its own under the temporary folder, emptied first.
std::string FreshDir(const std::string& name);

/// A copy of the shipped content folder to spoil for one test.
std::string CopyOfContent(const std::string& name);

/// How many times `needle` occurs in `text`.
size_t Count(const std::string& text, const std::string& needle);

/// How a screenshot run shows its frame: in a window under Xvfb, or headless with no X server at
/// all (DISPLAY removed, and SDL would fail if it were asked).
struct ScreenMode {
  const char* name;
  std::string prefix;
  std::string flags;
  /// What the log says about how the frame was drawn.
  const char* drawnBy;
};
void PrintTo(const ScreenMode& mode, std::ostream* out);
/// Stores in `dataDir` that the consent notice was answered (agreed), so a run starts as a
/// returning player's does.
void ConsentAnswered(const std::filesystem::path& dataDir);
/// The window under Xvfb and the headless run.
const std::vector<ScreenMode>& ScreenModes();

/// Runs vexa in `mode` with `args`, its own data folder and a 1280x720 screenshot, and reads the
/// picture; the test fails unless the run exits 0, says how it drew and writes a picture of that
/// size. Call it inside ASSERT_NO_FATAL_FAILURE. `prepare` may fill the data folder (a stored
/// save) before the run.
void RunForScreenshot(const ScreenMode& mode, const std::string& args, ProcessResult& run,
                      testing_support::PixelProbe& image,
                      const std::function<void(const std::filesystem::path& dataDir)>& prepare = {});

}  // namespace vexa_test

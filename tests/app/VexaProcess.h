// Runs the real vexa binary for the app's end-to-end tests: with its standard output and error
// kept apart, with a prepared content folder, or stopped by a signal once a line has appeared.
#pragma once

#include <string>

#include <sys/types.h>

namespace vexa_test {

struct ProcessResult {
  int exitCode = -1;
  /// The signal that ended the process, or 0.
  int signal = 0;
  std::string out;
  std::string err;
  /// Both, standard output first.
  std::string All() const { return out + err; }
};

/// Runs `prefix vexa args` through the shell and waits for it.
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

}  // namespace vexa_test

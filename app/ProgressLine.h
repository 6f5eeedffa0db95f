// The scripted player's, the recording's and the replay's progress lines: to whoever asked for
// them, else to standard output at once (a test reading the output sees each line as it comes).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vexa {

inline void PrintProgress(const std::function<void(const std::string&)>& print, const std::string& line) {
  if (print) {
    print(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace vexa

// The command line of the vexa executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

struct AppOptions {
  bool help = false;
  bool headless = false;
  std::optional<uint64_t> frames;
  std::optional<double> seconds;
  /// A scene name under content/scenes/ or a path to a scene file.
  std::string scene = "Boot";
  /// Where the player's data lives; empty: the XDG data folder.
  std::string dataDir;
};

/// Parses the arguments after the program name; returns "" or what was wrong.
std::string ParseAppOptions(const std::vector<std::string>& args, AppOptions& out);
std::string UsageText();

}  // namespace vexa

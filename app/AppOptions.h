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
  /// Seeds every random source of the game, so a headless run plays the same way each time.
  std::optional<uint32_t> seed;
  /// A scene name under content/scenes/ or a path to a scene file.
  std::string scene = "Boot";
  /// Where the player's data lives; empty: the XDG data folder.
  std::string dataDir;
  /// Writes a PNG of the last frame of a bounded run here, or of frame 30 and then quits.
  std::string screenshot;
  /// Window size (headless: the offscreen image and the interface's screen).
  int width = 1280;
  int height = 720;
  /// Plays a route (`autoplayFile`), or the zone routes from the stored checkpoint on when empty.
  bool autoplay = false;
  std::string autoplayFile;
  /// A menu opened as soon as the game's menus are up ("pause", "wardrobe", "blindbox", "rate").
  std::string openPanel;
  /// Writes one PNG a checkpoint reached into this folder (cp-N.png, the frame it is reached).
  std::string shots;
  /// Records the session (input, frame times, seeds, the stored files it began with) to a file.
  std::string record;
  /// Plays a recorded session back.
  std::string replay;
};

/// Parses the arguments after the program name; returns "" or what was wrong.
std::string ParseAppOptions(const std::vector<std::string>& args, AppOptions& out);
std::string UsageText();

}  // namespace vexa

// A recorded play session as plain text, one JSON object a line: a header (format, version, the
// first scene, the screen, the seed of every random source, the stored files the session began
// with), then per frame the input and application events that frame applied (and its frame time
// when it changed), the checkpoints as they were reached, and a last line with the final frame:
//
//   {"format": "vexa-replay", "version": 1, "scene": "Boot", "width": 1280, "height": 720,
//    "keyboard": false, "seeds": {"picks": 1, "rolls": 1}, "files": {"save.json": "..."}}
//   {"frame": 1, "frameTime": 0.016666666666666666}
//   {"frame": 212, "input": [{"keyDown": "W"}, {"pointerDown": [1, 640.5, 80]}]}
//   {"frame": 5301, "checkPoint": 9}
//   {"end": 5301}
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace vexa::replay {

inline constexpr const char* kReplayFormat = "vexa-replay";
inline constexpr int kReplayVersion = 1;

struct ReplayHeader {
  std::string scene = "Boot";
  int width = 1280;
  int height = 720;
  /// Whether the session had a keyboard (it decides which controls the game shows).
  bool keyboard = false;
  /// The seed of each random source by name.
  std::map<std::string, uint32_t> seeds;
  /// The data folder's stored files at the start, by file name, byte for byte.
  std::map<std::string, std::string> files;
};

/// What one frame applied.
struct ReplayFrame {
  uint64_t frame = 0;
  /// The frame time from this frame on, when it changed here.
  std::optional<double> frameTime;
  /// The keyboard's presence from this frame on, when it changed here.
  std::optional<bool> keyboard;
  std::vector<engine::InputEvent> input;
  std::vector<engine::World::AppEvent> app;
};

struct ReplayCheckPoint {
  uint64_t frame = 0;
  int id = 0;
  bool operator==(const ReplayCheckPoint&) const = default;
};

struct Replay {
  ReplayHeader header;
  /// In frame order, one entry a frame.
  std::vector<ReplayFrame> frames;
  std::vector<ReplayCheckPoint> checkPoints;
  /// The session's last frame.
  uint64_t end = 0;
};

struct ReplayResult {
  std::optional<Replay> replay;
  /// "file: line N: what is wrong" when refused.
  std::string error;
};

/// Reads a whole replay; never throws. A file that stops before its end line is refused.
ReplayResult ReadReplay(std::string_view text, const std::string& fileName);
ReplayResult LoadReplayFile(const std::string& path);

// Lines of the file, without the line break.
std::string HeaderLine(const ReplayHeader& header);
/// "" when the frame has nothing to say.
std::string FrameLine(const ReplayFrame& frame);
std::string CheckPointLine(const ReplayCheckPoint& checkPoint);
std::string EndLine(uint64_t frame);

}  // namespace vexa::replay

// Writes a play session to a replay file as it is played: each frame's applied input and
// application events, its frame time when it changes, the checkpoints, and the last frame.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "engine/core/System.h"

namespace vexa::replay {

/// Main thread only.
class SessionRecorder : public engine::System {
 public:
  /// It lives as long as its world (the systems go with it); Finish lets go of the hooks.
  explicit SessionRecorder(engine::World& world) : world(world) {}

  /// Opens `path` and writes the header; false with `error` set when it cannot be written.
  bool Start(const std::string& path, const ReplayHeader& header, std::string& error);
  /// Writes the frame's line once the frame's input is in.
  void OnFrame(engine::World& world) override;
  /// In the frame a checkpoint is reached.
  void CheckPointReached(int id);
  /// Writes the end line (once); the file is then complete.
  void Finish();
  bool Recording() const { return out.is_open(); }
  /// False once a write failed (the disk filled, the file went away).
  bool Ok() const { return ok; }

 private:
  void Write(const std::string& line);

  engine::World& world;
  std::ofstream out;
  std::string path;
  bool ok = true;
  ReplayFrame pending;
  std::optional<double> frameTime;
  bool keyboard = false;
};

}  // namespace vexa::replay

// Plays a recorded session back: each frame gets the input and application events the recording
// applied in it, and nothing else (the window's own input is set aside), at the recorded frame
// times; the checkpoints are checked against the recorded ones as they come.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "engine/core/System.h"

namespace vexa::replay {

/// Main thread only.
class SessionReplay : public engine::System {
 public:
  /// It lives as long as its world (the systems go with it): the hooks it sets hold it.
  explicit SessionReplay(engine::World& world) : world(world) {}

  /// Takes the input path over for `replay`.
  void Start(Replay replay, std::function<void(const std::string&)> print = {});
  /// The frame time of the frame about to run.
  double FrameTime();
  /// In the frame a checkpoint is reached: says so, and whether the recording reached it then.
  void CheckPointReached(int id);
  /// After the last frame: says what the run missed; true when it reached the recorded
  /// checkpoints, each at its frame, and no others.
  bool Finish();
  /// What differed from the recording, one line each.
  const std::vector<std::string>& Differences() const { return differences; }
  uint64_t EndFrame() const { return replay.end; }

 private:
  const ReplayFrame* FrameAt(uint64_t frame) const;
  void Print(const std::string& line) const;

  engine::World& world;
  Replay replay;
  std::function<void(const std::string&)> print;
  size_t nextFrame = 0;
  double frameTime = 1.0 / 60;
  std::vector<ReplayCheckPoint> reached;
  std::vector<std::string> differences;
};

}  // namespace vexa::replay

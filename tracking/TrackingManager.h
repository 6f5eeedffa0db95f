// The game's event tracking: level starts, losses and replays and plain named events. Each call
// is written to the log with its values ("tracking" category) until the analytics and
// attribution services are wired behind it.
#pragma once

#include <cstdint>
#include <string>

namespace Lumo {

/// Main thread only.
class TrackingManager {
 public:
  /// The one tracker of the run.
  static TrackingManager& instance();

  void LogLevelStart(int32_t level);
  void LogLevelLose(int32_t level, int32_t timeSecond);
  void LogLevelReplay(int32_t level, int32_t timeSecond);
  /// A plain event with a name and no parameters.
  void LogEvent(const std::string& eventName);
  /// "Dead_checkpoint_" followed by the checkpoint id in decimal digits.
  static std::string DeadCheckpointEvent(int32_t checkPoint);
};

}  // namespace Lumo

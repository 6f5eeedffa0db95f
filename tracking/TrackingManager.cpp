// TrackingManager: every call as one log line.
#include "tracking/TrackingManager.h"

#include "engine/core/Log.h"

namespace Lumo {

TrackingManager& TrackingManager::instance() {
  static TrackingManager tracker;
  return tracker;
}

void TrackingManager::LogLevelStart(int32_t level) { engine::log::Info("tracking", "LogLevelStart level={}", level); }

void TrackingManager::LogLevelLose(int32_t level, int32_t timeSecond) {
  engine::log::Info("tracking", "LogLevelLose level={} timeSecond={}", level, timeSecond);
}

void TrackingManager::LogLevelReplay(int32_t level, int32_t timeSecond) {
  engine::log::Info("tracking", "LogLevelReplay level={} timeSecond={}", level, timeSecond);
}

void TrackingManager::LogEvent(const std::string& eventName) { engine::log::Info("tracking", "LogEvent {}", eventName); }

std::string TrackingManager::DeadCheckpointEvent(int32_t checkPoint) { return "Dead_checkpoint_" + std::to_string(checkPoint); }

}  // namespace Lumo

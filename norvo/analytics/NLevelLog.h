// A level started, passed, failed or skipped. Sending corrects the status for replays and
// advances the level's fail and play counts.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NLevelLog : public NLogKind<NLevelLog> {
 public:
  static constexpr const char* kClassName = "NLevelLog";
  static constexpr const char* kEvent = "n_sdk_level_data";

  int32_t currentLevel = 0;
  std::string difficulty;
  LevelStatus status = LevelStatus::Fail;
  int32_t duration = 0;  // whole seconds
  int32_t failCount = 0;
  int32_t playCount = 0;
  std::optional<int32_t> wave;

  NLevelLog() = default;
  NLevelLog(int32_t currentLevel, std::string difficulty, LevelStatus status, std::chrono::milliseconds duration,
            std::optional<int32_t> wave = std::nullopt);

  /// "12_Difficulty_default".
  std::string LevelId() const;
  /// Corrects the status (a passed level's Fail and Pass become replays), raises the highest
  /// passed level on a first pass, counts fails and starts, then queues the log.
  void Send() override;

  static const std::vector<NLogField<NLevelLog>>& Fields();
};

}  // namespace norvo

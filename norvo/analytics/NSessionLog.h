// A stretch of play in a game mode, with the mode's stored lifetime total.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NSessionLog : public NLogKind<NSessionLog> {
 public:
  static constexpr const char* kClassName = "NSessionLog";
  static constexpr const char* kEvent = "n_sdk_session_data";

  std::string gameMode;
  int32_t sessionTime = 0;    // whole seconds
  int64_t modeTotalTime = 0;  // whole seconds
  std::optional<int32_t> currentLevel;

  NSessionLog() = default;
  /// Adds the whole seconds of `sessionTime` to the mode's stored total.
  NSessionLog(std::string gameMode, std::chrono::milliseconds sessionTime, std::optional<int32_t> currentLevel = std::nullopt);

  static const std::vector<NLogField<NSessionLog>>& Fields();
};

}  // namespace norvo

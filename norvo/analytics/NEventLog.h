// A named game event with its parameters as JSON text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NEventLog : public NLogKind<NEventLog> {
 public:
  static constexpr const char* kClassName = "NEventLog";
  static constexpr const char* kEvent = "n_sdk_event_data";

  std::string eventName;
  /// The parameters' JSON text; null when there were none.
  std::optional<std::string> paramsStr;
  std::optional<int32_t> currentLevel;

  NEventLog() = default;
  /// A null or empty `param` object gives a null paramsStr.
  NEventLog(std::string eventName, const nlohmann::ordered_json& param, std::optional<int32_t> currentLevel = std::nullopt);

  static const std::vector<NLogField<NEventLog>>& Fields();
};

}  // namespace norvo

// An amount of an in-game resource gained (Source) or spent (Sink).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

// Describes one resource movement: its direction, the item and currency involved, the amount and,
// if given, the level. NLogKind reads the constants and Fields to write the record and to restore
// a stored log into a default-built one.
class NResourceLog : public NLogKind<NResourceLog> {
 public:
  static constexpr const char* kClassName = "NResourceLog";
  static constexpr const char* kEvent = "n_sdk_resource_data";

  FlowType flowType = FlowType::Source;
  std::string itemType;
  std::string currency;
  std::string itemId;
  int64_t amount = 0;
  std::optional<int32_t> currentLevel;

  NResourceLog() = default;
  NResourceLog(FlowType flowType, std::string itemType, std::string currency, std::string itemId, int64_t amount,
               std::optional<int32_t> currentLevel = std::nullopt);

  static const std::vector<NLogField<NResourceLog>>& Fields();
};

}  // namespace norvo

// A player property (name and value) reported with a priority.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

// Carries one property name and value with a priority and, if given, the level. NLogKind uses the
// two constants and Fields to name, write and read it.
class NPropertyLog : public NLogKind<NPropertyLog> {
 public:
  static constexpr const char* kClassName = "NPropertyLog";
  static constexpr const char* kEvent = "n_sdk_property_data";

  std::string pName;
  std::string pValue;
  int32_t priority = 0;
  std::optional<int32_t> currentLevel;

  // Needed by NLogKinds, which makes an empty log before reading stored values into it.
  NPropertyLog() = default;
  NPropertyLog(std::string pName, std::string pValue, int32_t priority, std::optional<int32_t> currentLevel = std::nullopt);

  static const std::vector<NLogField<NPropertyLog>>& Fields();
};

}  // namespace norvo

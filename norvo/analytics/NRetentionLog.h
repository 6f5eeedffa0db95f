// A day the player came back on, as its local date.
#pragma once

#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NRetentionLog : public NLogKind<NRetentionLog> {
 public:
  static constexpr const char* kClassName = "NRetentionLog";
  static constexpr const char* kEvent = "n_sdk_retention_data";

  std::string localDate;  // yyyy-MM-dd

  NRetentionLog() = default;
  /// The date as shown in its own offset.
  explicit NRetentionLog(const NDateTime& localDate);

  static const std::vector<NLogField<NRetentionLog>>& Fields();
};

}  // namespace norvo

// A step of a funnel (tutorial, shop ...): each device walks steps 0, 1, 2 ... once each.
// NFunnelLog reports order faults and is sent anyway; NFilteredFunnelLog is then never sent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NFunnelLog : public NLogKind<NFunnelLog> {
 public:
  static constexpr const char* kClassName = "NFunnelLog";
  static constexpr const char* kEvent = "n_sdk_funnel_data";

  std::string funnelName;
  /// Local date (yyyy-MM-dd) of the device's first step of this funnel.
  std::string funnelDay;
  int32_t priority = 0;
  std::string action;
  std::optional<int32_t> currentLevel;

  NFunnelLog() = default;
  NFunnelLog(std::string funnelName, std::string action, int32_t priority, std::optional<int32_t> currentLevel = std::nullopt);

  static const std::vector<NLogField<NFunnelLog>>& Fields();
};

class NFilteredFunnelLog : public NLogKind<NFilteredFunnelLog> {
 public:
  static constexpr const char* kClassName = "NFilteredFunnelLog";
  static constexpr const char* kEvent = "n_sdk_funnel_data";

  std::string funnelName;
  std::string funnelDay;
  int32_t priority = 0;
  std::string action;
  std::optional<int32_t> currentLevel;
  /// False when the step came out of order or was repeated; never part of the record.
  bool logValid = true;

  NFilteredFunnelLog() = default;
  NFilteredFunnelLog(std::string funnelName, std::string action, int32_t priority,
                     std::optional<int32_t> currentLevel = std::nullopt);

  /// Does nothing for an invalid log.
  void Send() override;

  static const std::vector<NLogField<NFilteredFunnelLog>>& Fields();
};

}  // namespace norvo

// An ad shown: its type and placement, with revenue details when the mediation reports them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NAdLog : public NLogKind<NAdLog> {
 public:
  static constexpr const char* kClassName = "NAdLog";
  static constexpr const char* kEvent = "n_sdk_ads_data";

  AdType type = AdType::Banner;
  std::string adWhere;
  int32_t typeCount = 0;
  std::optional<std::string> adPrecision;
  std::optional<std::string> adCountry;
  std::optional<std::string> adNetwork;
  std::optional<std::string> adMediation;
  std::optional<double> adRev;
  std::optional<int32_t> currentLevel;

  /// Only the common fields (reading back a stored log).
  NAdLog() = default;
  /// Counts the ad of `type`; a given `adLtv` becomes the player's stored ad lifetime value.
  NAdLog(AdType type, std::string adWhere, std::optional<int32_t> currentLevel = std::nullopt,
         std::optional<double> adLtv = std::nullopt);
  /// The same, with the mediation's revenue report; `adRev` is checked non-negative.
  NAdLog(AdType type, std::string adWhere, std::optional<std::string> adPrecision, std::optional<std::string> adCountry,
         double adRev, std::optional<std::string> adNetwork, std::optional<std::string> adMediation,
         std::optional<int32_t> currentLevel = std::nullopt, std::optional<double> adLtv = std::nullopt);

  static const std::vector<NLogField<NAdLog>>& Fields();
};

}  // namespace norvo

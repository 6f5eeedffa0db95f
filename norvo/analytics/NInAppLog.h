// A purchase: product, price and currency; it updates the player's purchase summary.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "norvo/analytics/NLogKind.h"

namespace norvo {

class NInAppLog : public NLogKind<NInAppLog> {
 public:
  static constexpr const char* kClassName = "NInAppLog";
  static constexpr const char* kEvent = "n_sdk_in_app_data";

  std::string productId;
  std::string where;
  std::string isoCurrencyCode;
  std::string transactionId;
  Decimal localizedPrice;
  std::optional<std::string> purchaseToken;
  std::optional<int32_t> currentLevel;
  std::optional<std::string> purchaseMethod;

  NInAppLog() = default;
  /// An empty currency code is reported and taken as "USD". The transaction id and the purchase
  /// token are masked in the debug line.
  NInAppLog(std::string productId, Decimal localizedPrice, std::string isoCurrencyCode, std::string where,
            std::string transactionId, std::optional<std::string> purchaseToken,
            std::optional<int32_t> currentLevel = std::nullopt, std::optional<std::string> purchaseMethod = std::nullopt);

  static const std::vector<NLogField<NInAppLog>>& Fields();
  /// How secrets appear in debug lines.
  static constexpr const char* kMasked = "***";
};

}  // namespace norvo

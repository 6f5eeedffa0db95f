// One call made on the analytics or attribution service, as the local stand-ins write it (one
// JSON line) and the recording doubles keep it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"

namespace services {

struct ServiceCall {
  std::chrono::system_clock::time_point time{};
  /// Analytics: "dependencyCheck", "event", "userProperty", "userId", "consent",
  /// "spendVirtualCurrency", "earnVirtualCurrency". Attribution: "adRevenueStart", "event",
  /// "adRevenue".
  std::string kind;
  /// The event's or property's name; the id for "userId"; the network for "adRevenue"; the
  /// currency for the virtual-currency events; empty where the call has none.
  std::string name;
  /// In the order given. "userProperty": "value". "consent": "adStorage" and/or
  /// "analyticsStorage" as "granted" or "denied". Virtual currency: "value" (integer) then
  /// "itemName" or "source". Attribution events: every entry of the map, as strings.
  /// "adRevenue": "mediation", "revenue" (double), "currency".
  std::vector<Parameter> parameters;
  /// "adRevenue" only: the record's extra map.
  StringMap extra;

  /// The parameter's value, or null.
  const ParameterValue* Find(std::string_view parameter) const;
};

}  // namespace services

// One call made on the analytics or attribution service, as the local stand-ins write it (one
// JSON line) and the recording doubles keep it; and the bases that turn each call into one.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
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
  /// The event's or property's name; the id for "userId"; the status answered for
  /// "dependencyCheck"; the network for "adRevenue"; the currency for the virtual-currency
  /// events; empty where the call has none.
  std::string name;
  /// In the order given. "userProperty": "value". "consent": "adStorage" and/or
  /// "analyticsStorage" as "granted" or "denied". Virtual currency: "value" (integer) then
  /// "itemName" or "source". Attribution events: every entry of the map, as strings.
  /// "adRevenue": "mediation", "revenue" (double), "currency".
  std::vector<Parameter> parameters;
  /// "adRevenue" only: the record's extra map.
  StringMap extra;

  /// The first parameter named so, or null.
  const ParameterValue* Find(std::string_view parameter) const;
};

/// "string", "integer" or "double".
std::string_view ParameterTypeName(const ParameterValue& value);
/// The call as one line of JSON (no line break): time (UTC, milliseconds), kind, name, the
/// parameters in order with their types, and for "adRevenue" the extra map in order.
std::string ToJsonLine(const ServiceCall& call);

using CallClock = std::function<std::chrono::system_clock::time_point()>;

/// An analytics service whose every call but the dependency check becomes one record.
class AnalyticsCalls : public AnalyticsService {
 public:
  explicit AnalyticsCalls(CallClock clock = &std::chrono::system_clock::now) : clock(std::move(clock)) {}

  void LogEvent(std::string_view name, std::vector<Parameter> parameters = {}) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override;
  void SetConsent(const Consent& consent) override;
  void LogSpendVirtualCurrency(std::string_view currency, int64_t value, std::string_view itemName) override;
  void LogEarnVirtualCurrency(std::string_view currency, int64_t value, std::string_view source) override;

 protected:
  /// Takes one call; may be called from any thread the service is called on.
  virtual void Record(ServiceCall call) = 0;
  /// The record of a dependency check that answered `status`.
  ServiceCall CheckRecord(DependencyStatus status) const;

 private:
  ServiceCall Make(std::string_view kind, std::string_view name, std::vector<Parameter> parameters) const;

  const CallClock clock;
};

/// An attribution service whose every call becomes one record.
class AttributionCalls : public AttributionService {
 public:
  explicit AttributionCalls(CallClock clock = &std::chrono::system_clock::now) : clock(std::move(clock)) {}

  void StartAdRevenue() override;
  void LogEvent(std::string_view name, StringMap values = {}) override;
  void LogAdRevenue(const AdRevenue& record) override;

 protected:
  virtual void Record(ServiceCall call) = 0;

 private:
  const CallClock clock;
};

}  // namespace services

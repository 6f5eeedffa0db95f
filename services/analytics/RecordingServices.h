// Test doubles of the analytics and attribution services that keep every call in memory. The
// dependency check answers with the status it was given, on a thread of its own, or waits for
// Release while held.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/ServiceCall.h"
#include "services/ads/detail/CallbackThread.h"

namespace services {

/// Any thread.
class RecordingAnalytics : public AnalyticsService {
 public:
  explicit RecordingAnalytics(DependencyStatus status = DependencyStatus::Available) : status(status) {}

  void CheckAndFixDependencies(CheckDone done) override;
  void LogEvent(std::string_view name, std::vector<Parameter> parameters = {}) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override;
  void SetConsent(const Consent& consent) override;
  void LogSpendVirtualCurrency(std::string_view currency, int64_t value, std::string_view itemName) override;
  void LogEarnVirtualCurrency(std::string_view currency, int64_t value, std::string_view source) override;

  /// The status later checks answer with.
  void SetStatus(DependencyStatus value);
  /// While held, finished checks wait; Release hands them to the service's thread.
  void Hold(bool held);
  void Release();
  /// Returns once every completion handed to the service's thread so far has run.
  void WaitIdle();

  std::vector<ServiceCall> Calls() const;
  /// The "event" calls named `name`, in order.
  std::vector<ServiceCall> Events(std::string_view name) const;
  /// The names of every "event" call, in order.
  std::vector<std::string> EventNames() const;
  /// The last value set for the user property, or nothing.
  std::optional<std::string> UserProperty(std::string_view name) const;
  /// How many calls of `kind` were made (named `name`, when given).
  int Count(std::string_view kind, std::string_view name = {}) const;
  void Clear();

 private:
  void Add(ServiceCall call);

  mutable std::mutex lock;  // guards calls, status, held, waiting
  std::vector<ServiceCall> calls;
  DependencyStatus status;
  bool held = false;
  std::vector<CheckDone> waiting;
  detail::CallbackThread thread;
};

/// Any thread.
class RecordingAttribution : public AttributionService {
 public:
  void StartAdRevenue() override;
  void LogEvent(std::string_view name, StringMap values = {}) override;
  void LogAdRevenue(const AdRevenue& record) override;

  std::vector<ServiceCall> Calls() const;
  std::vector<ServiceCall> Events(std::string_view name) const;
  std::vector<std::string> EventNames() const;
  std::vector<AdRevenue> Revenues() const;
  bool AdRevenueStarted() const;
  void Clear();

 private:
  mutable std::mutex lock;  // guards calls and revenues
  std::vector<ServiceCall> calls;
  std::vector<AdRevenue> revenues;
};

}  // namespace services

// Test doubles of the analytics and attribution services that keep every call in memory. The
// dependency check answers with the status it was given, on a thread of its own, or waits for
// Release while held.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/detail/HeldCompletions.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/ServiceCall.h"

namespace services {

/// The calls of one recorder, with the look-ups tests make. Any thread.
class CallLog {
 public:
  void Add(ServiceCall call);
  std::vector<ServiceCall> Calls() const;
  /// The "event" calls named `name`, in order.
  std::vector<ServiceCall> Events(std::string_view name) const;
  /// The names of every "event" call, in order.
  std::vector<std::string> EventNames() const;
  /// How many calls of `kind` were made (named `name`, when given).
  int Count(std::string_view kind, std::string_view name = {}) const;
  void Clear();

 private:
  mutable std::mutex lock;  // guards calls
  std::vector<ServiceCall> calls;
};

/// Any thread.
class RecordingAnalytics : public AnalyticsCalls {
 public:
  explicit RecordingAnalytics(DependencyStatus status = DependencyStatus::Available) : status(status) {}

  /// Answers with the status of the moment, on the double's thread (or at Release while held);
  /// the answer is recorded as a "dependencyCheck" call.
  void CheckAndFixDependencies(CheckDone done) override;

  /// The status later checks answer with.
  void SetStatus(DependencyStatus value);
  /// While held, answered checks wait; Release hands them to the double's thread.
  void Hold(bool held) { completions.Hold(held); }
  void Release() { completions.Release(); }
  /// Returns once every completion handed to the double's thread so far has run.
  void WaitIdle() { completions.WaitIdle(); }

  std::vector<ServiceCall> Calls() const { return log.Calls(); }
  std::vector<ServiceCall> Events(std::string_view name) const { return log.Events(name); }
  std::vector<std::string> EventNames() const { return log.EventNames(); }
  int Count(std::string_view kind, std::string_view name = {}) const { return log.Count(kind, name); }
  /// The last value set for the user property, or nothing.
  std::optional<std::string> UserProperty(std::string_view name) const;
  void Clear() { log.Clear(); }

 protected:
  void Record(ServiceCall call) override { log.Add(std::move(call)); }

 private:
  CallLog log;
  mutable std::mutex lock;  // guards status
  DependencyStatus status;
  detail::HeldCompletions completions;
};

/// Any thread.
class RecordingAttribution : public AttributionCalls {
 public:
  std::vector<ServiceCall> Calls() const { return log.Calls(); }
  std::vector<ServiceCall> Events(std::string_view name) const { return log.Events(name); }
  std::vector<std::string> EventNames() const { return log.EventNames(); }
  int Count(std::string_view kind, std::string_view name = {}) const { return log.Count(kind, name); }
  /// Every ad-revenue record, in order.
  std::vector<AdRevenue> Revenues() const;
  bool AdRevenueStarted() const { return log.Count("adRevenueStart") > 0; }
  void Clear() { log.Clear(); }

 protected:
  void Record(ServiceCall call) override { log.Add(std::move(call)); }

 private:
  CallLog log;
};

}  // namespace services

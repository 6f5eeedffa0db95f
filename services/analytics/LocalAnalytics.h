// The local stand-ins for the analytics and attribution services: every call becomes one JSON
// line in analytics.jsonl or attribution.jsonl in the data folder, written by a writer thread,
// and what is left is written on the app's quit path. The dependency check answers, on a thread
// of its own, after a latency, with the status it was given.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <vector>

#include "services/ServiceSlot.h"
#include "services/ads/detail/CallbackThread.h"
#include "services/analytics/JsonLinesWriter.h"
#include "services/analytics/ServiceCall.h"

namespace engine {
class GameSettings;
}

namespace services {

/// Any thread. The dependency check's latency runs on the app's clock (none in a world that
/// never advances it: give such a service no latency).
class LocalAnalytics : public AnalyticsCalls, public FinishesAtQuit, public FollowsAppClock {
 public:
  LocalAnalytics(std::filesystem::path file, DependencyStatus status, std::chrono::milliseconds latency,
                 CallClock clock = &std::chrono::system_clock::now);
  /// analytics.jsonl in the data folder; `services.analytics.status` and
  /// `services.analytics.latencySeconds` (0 to 60, default 0.5).
  static std::shared_ptr<LocalAnalytics> FromSettings(const engine::GameSettings& settings);
  /// Writes what is left; a check still waiting out its latency is dropped.
  ~LocalAnalytics() override;

  void CheckAndFixDependencies(CheckDone done) override;
  void FinishAtQuit() override { writer.Flush(); }
  void Advance(double seconds) override;
  void Settle() override { checks.WaitIdle(); }
  JsonLinesWriter& Writer() { return writer; }

 protected:
  void Record(ServiceCall call) override { writer.Append(ToJsonLine(call)); }

 private:
  /// Answers the check on the service's thread.
  void Answer(CheckDone done);

  struct Waiting {
    double seconds = 0;
    CheckDone done;
  };
  const DependencyStatus status;
  const std::chrono::milliseconds latency;
  std::mutex lock;  // guards waiting
  std::vector<Waiting> waiting;
  JsonLinesWriter writer;
  detail::CallbackThread checks{"analytics"};
};

/// Any thread.
class LocalAttribution : public AttributionCalls, public FinishesAtQuit {
 public:
  explicit LocalAttribution(std::filesystem::path file, CallClock clock = &std::chrono::system_clock::now);
  /// attribution.jsonl in the data folder.
  static std::shared_ptr<LocalAttribution> FromSettings();

  void FinishAtQuit() override { writer.Flush(); }
  JsonLinesWriter& Writer() { return writer; }

 protected:
  void Record(ServiceCall call) override { writer.Append(ToJsonLine(call)); }

 private:
  JsonLinesWriter writer;
};

}  // namespace services

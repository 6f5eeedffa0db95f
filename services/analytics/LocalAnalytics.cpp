// The local analytics and attribution services: JSON lines in the data folder.
#include "services/analytics/LocalAnalytics.h"

#include "engine/device/DataFolder.h"
#include "engine/settings/GameSettings.h"

namespace services {

LocalAnalytics::LocalAnalytics(std::filesystem::path file, DependencyStatus status, std::chrono::milliseconds latency,
                               CallClock clock)
    : AnalyticsCalls(std::move(clock)), status(status), latency(latency), writer(std::move(file), "analytics.jsonl") {}

std::shared_ptr<LocalAnalytics> LocalAnalytics::FromSettings(const engine::GameSettings& settings) {
  const double seconds = settings.GetNumber({"services.analytics.latencySeconds", 0.5, 0, 60});
  return std::make_shared<LocalAnalytics>(engine::DataFolderPath() / "analytics.jsonl", ReadDependencyStatus(settings),
                                          std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
}

LocalAnalytics::~LocalAnalytics() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  stop.notify_all();
}

void LocalAnalytics::CheckAndFixDependencies(CheckDone done) {
  checks.Post([this, done = std::move(done)] {
    {
      std::unique_lock guard(lock);
      if (stop.wait_for(guard, latency, [this] { return stopping; })) return;
    }
    Record(CheckRecord(status));
    if (done) done(status);
  });
}

LocalAttribution::LocalAttribution(std::filesystem::path file, CallClock clock)
    : AttributionCalls(std::move(clock)), writer(std::move(file), "attribution.jsonl") {}

std::shared_ptr<LocalAttribution> LocalAttribution::FromSettings() {
  return std::make_shared<LocalAttribution>(engine::DataFolderPath() / "attribution.jsonl");
}

}  // namespace services

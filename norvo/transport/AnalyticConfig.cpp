// Reading the analytics switches and the collector's settings.
#include "norvo/transport/AnalyticConfig.h"

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/abtest/NorvoConfig.h"

namespace norvo {

namespace {
// Fills the analytics switches from JSON and derives the collector's address, times and test URLs
// from settings. ReadKey leaves a field at its default when its key is missing or null, while a
// value of the wrong type throws out of from_json. The test URLs prefer the configured address and
// fall back to a path under Endpoint.
template <class T>
void ReadKey(const nlohmann::json& j, const char* key, T& field) {
  auto it = j.find(key);
  if (it != j.end() && !it->is_null()) field = it->get<T>();
}

std::chrono::milliseconds SecondsSetting(const settings::NNumberSetting& setting) {
  // Multiplying before the cast keeps fractions of a second: 0.5 gives 500 ms.
  return std::chrono::milliseconds(static_cast<int64_t>(NorvoHostAccess::Number(setting) * 1000));
}
}  // namespace

void from_json(const nlohmann::json& j, AnalyticConfig& c) {
  if (!j.is_object()) return;
  ReadKey(j, "nCoreAnalyticShouldNotSendLogToServer", c.nCoreAnalyticShouldNotSendLogToServer);
  ReadKey(j, "nCoreAnalyticTesting", c.nCoreAnalyticTesting);
  ReadKey(j, "nCoreAnalyticTestingSingleUrl", c.nCoreAnalyticTestingSingleUrl);
  ReadKey(j, "nCoreAnalyticTestingBatchUrl", c.nCoreAnalyticTestingBatchUrl);
  ReadKey(j, "nCoreAnalyticTestHttpV2", c.nCoreAnalyticTestHttpV2);
}

std::shared_ptr<const AnalyticConfig> AnalyticConfigs::Instance() { return NorvoConfig::Instance<AnalyticConfig>(); }

std::string CollectorSettings::Endpoint() {
  // The loop below strips all trailing slashes, because the test URLs append paths that begin with
  // one.
  std::string endpoint = NorvoHostAccess::Setting(settings::kCollectorEndpoint, "https://127.0.0.1:8443");
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  return endpoint;
}

std::chrono::milliseconds CollectorSettings::FlushPeriod() { return SecondsSetting(settings::kCollectorFlushSeconds); }

std::chrono::milliseconds CollectorSettings::PostTimeout() {
  return SecondsSetting(settings::kCollectorTimeoutSeconds);
}

std::string CollectorSettings::TestSingleUrl() {
  // The string is copied because the shared_ptr returned by Instance() may be the record's last
  // owner and ends with this statement.
  const auto url = AnalyticConfigs::Instance()->nCoreAnalyticTestingSingleUrl;
  return url.empty() ? Endpoint() + "/fake/event-log-v2" : url;
}

std::string CollectorSettings::TestBatchUrl() {
  const auto url = AnalyticConfigs::Instance()->nCoreAnalyticTestingBatchUrl;
  return url.empty() ? Endpoint() + "/batch/fake/event-log-v2" : url;
}

}  // namespace norvo

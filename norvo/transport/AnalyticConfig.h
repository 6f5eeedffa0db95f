// The analytics switches of the A/B-test configuration, and the collector's settings.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace norvo {

struct AnalyticConfig {
  bool nCoreAnalyticShouldNotSendLogToServer = false;  // kill switch: nothing is posted
  bool nCoreAnalyticTesting = false;                   // copies go to the test collector too
  std::string nCoreAnalyticTestingSingleUrl;           // empty: collector endpoint + "/fake/event-log-v2"
  std::string nCoreAnalyticTestingBatchUrl;            // empty: collector endpoint + "/batch/fake/event-log-v2"
  bool nCoreAnalyticTestHttpV2 = false;
};

/// Keys set the fields of the same name; missing keys keep the defaults.
void from_json(const nlohmann::json& j, AnalyticConfig& c);

class AnalyticConfigs {
 public:
  /// The current record, made from the configuration on first use and after each update.
  static std::shared_ptr<const AnalyticConfig> Instance();
  /// Nothing to subscribe: the configuration drops its kept records after each update, so the
  /// next Instance() is a fresh record. Kept as the start-up hook's name.
  static void AssignEvent() {}
};

/// The collector's settings (NorvoHost::Setting), read when asked.
class CollectorSettings {
 public:
  /// Scheme and host (and port) of the collector, without a trailing slash.
  static std::string Endpoint();
  static std::chrono::milliseconds FlushPeriod();
  static std::chrono::milliseconds PostTimeout();
  static std::string TestSingleUrl();
  static std::string TestBatchUrl();
};

}  // namespace norvo

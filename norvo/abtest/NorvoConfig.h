// Typed configuration records made from the stored configuration answer, one per record type,
// kept until the next successful update; the running A/B test's name and value string.
#pragma once

#include <any>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "norvo/abtest/NConfigRepo.h"
#include "norvo/core/ExecState.h"
#include "norvo/core/NEvent.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/util/JsonUtil.h"
#include "norvo/util/NConcurrentDict.h"

namespace norvo {

class NorvoConfig {
 public:
  /// The record of type T: made on first request from the configuration values (each key equal
  /// to a field name sets that field) and kept until the next successful update. Any thread.
  /// T needs a from_json that reads its fields by name and keeps the defaults of missing ones.
  template <class T>
  static std::shared_ptr<const T> Instance() {
    auto [made, record] = Cache().ComputeIfAbsent(std::string(typeid(T).name()), [] { return std::any(CreateInstance<T>()); });
    return std::any_cast<std::shared_ptr<const T>>(record);
  }

  template <class T>
  static std::shared_ptr<const T> CreateInstance() {
    try {
      return std::make_shared<const T>(JsonUtil::FromJson<T>(JsonUtil::ToJson(NConfigRepo::Configs())));
    } catch (const std::exception& e) {
      CoreLogger::Instance().Error(std::string("Failed to read configuration ") + typeid(T).name() + ": " + e.what());
      return std::make_shared<const T>();
    }
  }

  static std::optional<std::string> RunningAbTesting() { return NConfigRepo::RunningAbTesting(); }
  /// "name1:value1_name2:value2" of the test values in the order of abTestingFields; empty when
  /// there are none. Built once and kept until the next update.
  static std::string AbTestingString();
  static ExecState UpdateFromNet();
  /// Raised on the main thread after a successful update from the network.
  static NEvent& OnUpdateFromNet();
  /// One record per record type, keyed by the type's name.
  static NConcurrentDict<std::string, std::any>& Cache();

  /// The network update (worker thread): asks the configuration service, stores its answer,
  /// drops the kept records and raises OnUpdateFromNet on the main thread. A failure is logged,
  /// sets the state to Failed and leaves the stored answer in use.
  static void UpdateFromWeb();

  /// Drops every kept record (after an update).
  static void ClearCache();
  /// Forgets the records, the test string and the update state (SDK shutdown).
  static void Reset();

 private:
  static void SetUpdateFromNet(ExecState state);
  /// Under the update lock: marks success, drops the test string, stores the answer and drops
  /// the kept records.
  static void ApplyUpdate(const ConfigResponse& answer);
  /// POSTs the request and reads the reply; throws on any failure.
  static ConfigResponse Connect(const nlohmann::ordered_json& request);

  static std::mutex locker;  // guards updateState and abTestingString
  static ExecState updateState;
  static std::optional<std::string> abTestingString;
};

}  // namespace norvo

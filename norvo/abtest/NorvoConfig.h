// Typed configuration records made from the stored configuration answer, one per record type,
// kept until the next successful update; the running A/B test's name and value string.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "norvo/abtest/NConfigRepo.h"
#include "norvo/analytics/detail/Core.h"

namespace norvo {

class NorvoConfig {
 public:
  /// The record of type T: made on first request from the configuration values (each key equal
  /// to a field name sets that field) and kept until the next successful update. Any thread.
  /// T needs a from_json that reads its fields by name and keeps the defaults of missing ones.
  template <class T>
  static std::shared_ptr<const T> Instance() {
    std::lock_guard guard(cacheLock);
    auto& slot = cache[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = std::shared_ptr<const T>(CreateInstance<T>());
    return std::any_cast<std::shared_ptr<const T>>(slot);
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

  /// Drops every kept record (after an update).
  static void ClearCache();
  /// Forgets the records, the test string and the update state (SDK shutdown).
  static void Reset();

 protected:
  static void SetUpdateFromNet(ExecState state);
  /// Under the update lock: marks success, drops the test string, stores the answer and drops
  /// the kept records.
  static void ApplyUpdate(const ConfigResponse& answer);

 private:
  static std::mutex cacheLock;  // guards cache
  static std::map<std::type_index, std::any> cache;
  static std::mutex locker;  // guards updateState and abTestingString
  static ExecState updateState;
  static std::optional<std::string> abTestingString;
};

}  // namespace norvo

// Stand-in for the few pieces of the SDK core that the log model reads (data pool, player and
// device facts, loggers, clock). Same names and signatures as the core, so the switch is an
// include change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace norvo {

// Declares an in-process core for the log model. Values pass through JsonUtil into NDataPool,
// which keeps them as JSON text in a map, and the static functions of NPlayerInfoRepo are mostly
// typed views of that pool. Date-times, loggers, the clock and device facts stand beside it. The
// functions ending in ForSeam replace the clock, sink or device values, or empty the pool.
enum class NLogLevel { Info, Warning, Error };

enum class ExecState : int32_t { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

enum class AdType : int32_t { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };

// The names are also part of the pool keys of the ad counters, such as Ad_Count_Banner, so
// renaming one starts a new counter.
constexpr std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Reward: return "Reward";
    case AdType::AppOpen: return "AppOpen";
    case AdType::Native: return "Native";
  }
  // Reached only for a number cast to the type that matches no enumerator, such as 9.
  return "Unknown";
}

// An instant plus the offset it is shown in. The offset changes the text and the day boundaries,
// not the instant.
struct NDateTime {
  int64_t unixMillis = 0;
  int32_t offsetMinutes = 0;
  static NDateTime Utc(int64_t unixMillis) { return {unixMillis, 0}; }
  static NDateTime Local(int64_t unixMillis);
  std::string ToString() const;
  std::string DateString() const;
  NDateTime StartOfDay() const;
  static std::optional<NDateTime> Parse(const std::string& text);
  // Compares both fields, so the same instant under two offsets is not equal.
  bool operator==(const NDateTime&) const = default;
};
void to_json(nlohmann::json& j, const NDateTime& d);
void from_json(const nlohmann::json& j, NDateTime& d);

class NTime {
 public:
  static int64_t CurrentTimeMillis();
  static int64_t CurrentTimeSec() { return CurrentTimeMillis() / 1000; }
  static void SetClockForSeam(std::function<int64_t()> clock);
};

class JsonUtil {
 public:
  template <class T>
  static std::string ToJson(const T& obj) {
    // Handled apart because ordered_json keeps its keys in insertion order, while a plain json
    // object would sort them.
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) return obj.dump();
    else return nlohmann::json(obj).dump();
  }
  // Throws on text that is not JSON or does not convert to T; the pool's Read turns that into an
  // empty result.
  template <class T>
  static T FromJson(const std::string& text) {
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) return nlohmann::ordered_json::parse(text);
    else return nlohmann::json::parse(text).get<T>();
  }
};

class NorvoLogBase {
 public:
  explicit NorvoLogBase(std::string color) : color(std::move(color)) {}
  void Info(const std::string& m) const { Write(NLogLevel::Info, m); }
  void Warning(const std::string& m) const { Write(NLogLevel::Warning, m); }
  void Error(const std::string& m) const { Write(NLogLevel::Error, m); }
  // One sink serves all loggers; an empty function turns output off.
  static void SetSinkForSeam(std::function<void(NLogLevel, const std::string&)> sink);

 private:
  void Write(NLogLevel level, const std::string& m) const;
  std::string color;
};
class CoreLogger : public NorvoLogBase {
 public:
  CoreLogger() : NorvoLogBase("#ecbd77") {}
  static CoreLogger& Instance();
};
class AnalyticLogger : public NorvoLogBase {
 public:
  AnalyticLogger() : NorvoLogBase("#35adcf") {}
  static AnalyticLogger& Instance();
};

// Holds values of any JSON type in one map by storing their text. The type is not recorded, so a
// caller must read a key with a type its text converts to, or the value counts as absent.
class NDataPool {
 public:
  static NDataPool& Instance();
  bool HasKey(const std::string& key) const;
  bool Delete(const std::string& key);
  template <class T>
  void Save(const std::string& key, const T& value) {
    std::lock_guard guard(lock);
    values[key] = JsonUtil::ToJson(value);
  }
  template <class T>
  T GetOrDefault(const std::string& key, T fallback) const {
    std::lock_guard guard(lock);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    auto v = Read<T>(it->second);
    return v ? *v : fallback;
  }
  // Read, change and write happen under one lock, so concurrent increments of a key are not lost.
  // An empty result from f erases the key.
  template <class T, class F>
  std::optional<T> Compute(const std::string& key, F&& f) {
    std::lock_guard guard(lock);
    auto it = values.find(key);
    std::optional<T> current = it == values.end() ? std::nullopt : Read<T>(it->second);
    const bool has = current.has_value();
    // An unreadable value reaches f just as a missing one does, with false and a default T.
    std::optional<T> result = f(has, has ? *current : T{});
    if (result) values[key] = JsonUtil::ToJson(*result);
    else values.erase(key);
    return result;
  }
  void ClearForSeam();

 private:
  template <class T>
  static std::optional<T> Read(const std::string& text) {
    try {
      return JsonUtil::FromJson<T>(text);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  // Recursive, so a Compute callback can use the pool again on its own thread; mutable, so const
  // readers can lock it.
  mutable std::recursive_mutex lock;  // guards values
  std::map<std::string, std::string> values;
};

struct InAppData {
  int32_t count = 0;
  std::string isoCurrencyCode;
  double max = 0;
  double total = 0;
};

// Has no data members; setters and getters meet through shared pool keys, which must match between
// them.
class NPlayerInfoRepo {
 public:
  static std::string AccountID();
  static NDateTime FirstLoginDate();
  static int32_t ActiveDays();
  static int32_t MaxPassedLevel();
  static void SetMaxPassedLevel(int32_t level);
  static int32_t SessionId();
  static std::string InstallVersion();
  class InApp {
   public:
    static int32_t InAppCount();
    static void SetInAppCount(int32_t count);
    static void Update(double amount, const std::string& currency);
    static InAppData InAppLtv();
    static std::optional<int32_t> FirstInAppLv();
    static void SetFirstInAppLv(int32_t level);
    static void SetFirstInAppDate(const NDateTime& date);
    static std::optional<std::string> FirstInAppDateStr();
  };
  class Ad {
   public:
    static std::optional<double> AdLtv();
    static void SetAdLtv(std::optional<double> ltv);
    static int32_t AdCountOf(AdType type);
    static int32_t IncrementAdCount(AdType type);
  };
  class SelfDefine {
   public:
    static nlohmann::ordered_json Properties();
  };
};

struct NDeviceInfo {
  std::string PackageName;
  std::string Platform;
  std::string AppVersion;
  std::string DeviceName;
  std::string DeviceId;
  std::string DeviceOs;
  std::string DeviceModel;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  float ScreenDpi = 0;
  std::string DeviceGpu;
  std::string DeviceCpu;
  std::string Language;
  std::string IDFV;
};

class NDeviceInfoRepo {
 public:
  // Returns a copy, so a caller's values do not change when SetForSeam replaces the stored ones.
  static NDeviceInfo Get();
  static std::string AppVersion() { return Get().AppVersion; }
  static std::string IDFV() { return Get().IDFV; }
  static void SetForSeam(NDeviceInfo info);
};

class NorvoAdvertisingId {
 public:
  static std::string Get();
};

}  // namespace norvo

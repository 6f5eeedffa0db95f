// Facts about the player that every analytics log carries. Values are cached after their first
// read and written through to the data pool; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "norvo/core/AdType.h"
#include "norvo/core/InAppData.h"
#include "norvo/util/NDateTime.h"

namespace norvo {

class NPlayerInfoRepo {
 public:
  static constexpr const char* kAccountId = "Analytic_SDK_Data_Account_ID_Key";
  static constexpr const char* kCreateDate = "CREATE_DATE";
  static constexpr const char* kActiveDays = "Analytic_SDK_Data_Active_Days";
  static constexpr const char* kMaxLevel = "Analytic_SDK_Data_Max_Level";
  static constexpr const char* kSessionCount = "Session_Count";
  static constexpr const char* kInstallVersion = "Analytic_SDK_Data_Install_Version";

  /// The stored account id, else the device id (not stored).
  static std::string AccountID();
  static void SetAccountID(const std::string& id);
  /// The first launch in Unix ms; stored as now on the first read of an install.
  static int64_t FirstLogInMillis();
  static void SetFirstLogInMillis(int64_t millis);
  /// The first launch in local time, and the local midnight of its date.
  static NDateTime FirstLogInDateTime();
  static NDateTime FirstLoginDate();
  /// The stored count, else whole days from the first login date to today (stored).
  static int32_t ActiveDays();
  static void SetActiveDays(int32_t days);
  static int32_t MaxPassedLevel();
  /// Stored only when greater than the current value.
  static void SetMaxPassedLevel(int32_t level);
  /// The stored count + 1 on the first read of a process (stored), the same number after.
  static int32_t SessionId();
  static void SetSessionId(int32_t id);
  /// The app version of the first launch.
  static std::string InstallVersion();
  static std::string AbTestingVariable();
  static void SetAbTestingVariable(const std::string& name);
  static std::string AbTestingValue();
  static void SetAbTestingValue(const std::string& value);

  class InApp {
   public:
    static constexpr const char* kCount = "Analytic_SDK_Data_In_App_Count";
    static constexpr const char* kLtv = "Analytic_SDK_Data_In_App_Ltv";
    static constexpr const char* kFirstLv = "Analytic_SDK_Data_First_In_App_Lv";
    static constexpr const char* kFirstDay = "Analytic_SDK_Data_First_In_App_Day";

    static int32_t InAppCount();
    static void SetInAppCount(int32_t count);
    /// Adds one purchase of `amount` in `currency` to that currency's record and stores the map.
    static void Update(const Decimal& amount, const std::string& currency);
    /// The record of the currency with the most purchases (the first on ties); count 0 and
    /// currency "unknown" when there is none.
    static InAppData InAppLtv();
    /// Every record, in the order the currencies first appeared.
    static std::vector<InAppData> Records();
    static std::optional<int32_t> FirstInAppLv();
    static void SetFirstInAppLv(int32_t level);
    static std::optional<NDateTime> FirstInAppDate();
    /// Stored in UTC.
    static void SetFirstInAppDate(const NDateTime& date);
    /// yyyy-MM-dd of FirstInAppDate, nullopt when absent.
    static std::optional<std::string> FirstInAppDateStr();
  };

  class Ad {
   public:
    static constexpr const char* kLtv = "Analytic_SDK_Data_Ad_Ltv";
    static const std::string& CountKey(AdType type);

    static std::optional<double> AdLtv();
    static void SetAdLtv(std::optional<double> ltv);
    static int32_t AdCountOf(AdType type);
    static void SetAdCountOf(AdType type, int32_t value);
    /// Atomically stores (stored count or 0) + 1 and returns it.
    static int32_t IncrementAdCount(AdType type);
  };

  class SelfDefine {
   public:
    static constexpr const char* kKey = "Analytic_SDK_Data_Self_Define_Properties";
    /// Read from the data pool at every use; an empty object by default.
    static nlohmann::ordered_json Properties();
    static void AddProperty(const std::string& name, const nlohmann::ordered_json& value);
    /// Merges the entries into the stored properties.
    static void AddProperties(const nlohmann::ordered_json& properties);
    static void RemoveProperty(const std::string& name);
    static void RemoveProperties(const std::vector<std::string>& names);
    static void Clear();
  };

  /// Forgets the cached values (SDK shutdown).
  static void Reset();
};

}  // namespace norvo

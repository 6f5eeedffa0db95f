// Stand-in core pieces for the log model; see CoreSeam.h.
#include "norvo/analytics/detail/CoreSeam.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace norvo {
namespace {

// Implements the log model's core pieces in memory: date arithmetic, a replaceable clock and log
// sink, the key-value pool, and the player and device facts. The player facts hold no state of
// their own; most are read from and written to pool entries, so clearing the pool resets those.
// Clock, sink and device values share this mutex, while the pool has its own lock. The clock
// function runs with this mutex held, so it must not call anything that takes it again.
std::mutex seamLock;  // guards clock, sink, device
std::function<int64_t()> clock;
std::function<void(NLogLevel, const std::string&)> sink;
NDeviceInfo device{"com.vexa.game", "android", "1.0.0", "desk", "device-1", "Linux", "pc", 1280, 720, 96.f, "gpu", "cpu", "English", ""};

// Gives the days since 1970-01-01 by counting years from 1 March, which puts the leap day at the
// end of the year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so the
// result is 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year. The era's last
  // day, 146096, gives 145999 / 365 = 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0. A doy of 306 gives mp 10, which the lines below turn into day 1
  // of month 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year that began the year before, so one is
  // added back.
  y += m <= 2;
}

// Rounds towards minus infinity, where C++ division rounds towards zero. -1 over 1000 gives -1, so
// times before 1970 fall in the right second and day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

NDateTime NDateTime::Local(int64_t unixMillis) {
  std::time_t t = static_cast<std::time_t>(FloorDiv(unixMillis, 1000));
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_gmtoff is in seconds east of UTC and is the offset in force at that instant, daylight
  // saving included.
  return {unixMillis, static_cast<int32_t>(tm.tm_gmtoff / 60)};
}

// Shifts the instant by its offset and then reads it as if it were UTC. Instant 0 with offset -60
// falls on day -1 and gives 1969-12-31.
std::string NDateTime::DateString() const {
  const int64_t shifted = unixMillis + int64_t{offsetMinutes} * 60'000;
  int64_t y;
  unsigned m, d;
  CivilFromDays(FloorDiv(shifted, 86'400'000), y, m, d);
  return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

std::string NDateTime::ToString() const {
  const int64_t shifted = unixMillis + int64_t{offsetMinutes} * 60'000;
  // Stays within 0 to 86399 before 1970 as well: -3600 seconds lies in day -1, so it gives -3600 +
  // 86400 = 82800, or 23:00:00.
  const int64_t secOfDay = FloorDiv(shifted, 1000) - FloorDiv(shifted, 86'400'000) * 86'400;
  // The sign is printed on its own, so hours and minutes come from the absolute value: -90 is
  // written as -01:30.
  const int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  return fmt::format("{} {:02}:{:02}:{:02}{}{:02}:{:02}", DateString(), secOfDay / 3600, secOfDay / 60 % 60,
                     secOfDay % 60, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
}

// Finds midnight in shifted time, then takes the offset off again. Instant 0 with offset 120 gives
// -7,200,000, which is 00:00 local time. The offset is carried over, not looked up again for
// midnight.
NDateTime NDateTime::StartOfDay() const {
  const int64_t shifted = unixMillis + int64_t{offsetMinutes} * 60'000;
  const int64_t midnight = FloorDiv(shifted, 86'400'000) * 86'400'000;
  return {midnight - int64_t{offsetMinutes} * 60'000, offsetMinutes};
}

// Reads what ToString writes; only the date is required. A missing time means midnight and a
// missing offset means UTC, while fewer than three numbers give an empty result.
std::optional<NDateTime> NDateTime::Parse(const std::string& text) {
  int y, mo, d, h = 0, mi = 0, s = 0, oh = 0, om = 0;
  char sign = '+';
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c%d:%d", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om) < 3) {
    return std::nullopt;
  }
  // The sign applies to hours and minutes together, so -01:30 becomes -90.
  const int offset = (sign == '-' ? -1 : 1) * (oh * 60 + om);
  const int64_t local = (DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86'400 + h * 3600 +
                         mi * 60 + s) * 1000;
  return NDateTime{local - int64_t{offset} * 60'000, offset};
}

// The text has whole seconds only, so the milliseconds are lost when a date is stored and read
// back.
void to_json(nlohmann::json& j, const NDateTime& d) { j = d.ToString(); }
void from_json(const nlohmann::json& j, NDateTime& d) {
  auto parsed = NDateTime::Parse(j.get<std::string>());
  // The pool's Read catches this, so a stored text that is not a date counts as absent.
  if (!parsed) throw std::invalid_argument("not a date-time");
  d = *parsed;
}

int64_t NTime::CurrentTimeMillis() {
  std::lock_guard guard(seamLock);
  if (clock) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
void NTime::SetClockForSeam(std::function<int64_t()> c) {
  std::lock_guard guard(seamLock);
  clock = std::move(c);
}

void NorvoLogBase::SetSinkForSeam(std::function<void(NLogLevel, const std::string&)> s) {
  std::lock_guard guard(seamLock);
  sink = std::move(s);
}
void NorvoLogBase::Write(NLogLevel level, const std::string& m) const {
  // The sink is copied under the lock and called after its release, so it can log or be replaced
  // from within the call. With no sink set, the message is dropped.
  std::function<void(NLogLevel, const std::string&)> s;
  {
    std::lock_guard guard(seamLock);
    s = sink;
  }
  if (s) s(level, "<color=" + color + "> " + m + " </color>");
}
CoreLogger& CoreLogger::Instance() {
  static CoreLogger logger;
  return logger;
}
AnalyticLogger& AnalyticLogger::Instance() {
  static AnalyticLogger logger;
  return logger;
}

NDataPool& NDataPool::Instance() {
  static NDataPool pool;
  return pool;
}
bool NDataPool::HasKey(const std::string& key) const {
  std::lock_guard guard(lock);
  return values.count(key) > 0;
}
bool NDataPool::Delete(const std::string& key) {
  std::lock_guard guard(lock);
  return values.erase(key) > 0;
}
void NDataPool::ClearForSeam() {
  std::lock_guard guard(lock);
  values.clear();
}

std::string NPlayerInfoRepo::AccountID() {
  return NDataPool::Instance().GetOrDefault<std::string>("Analytic_SDK_Data_Account_ID_Key", NDeviceInfoRepo::Get().DeviceId);
}
NDateTime NPlayerInfoRepo::FirstLoginDate() {
  // The first call stores the current time and later calls keep it. The full instant is stored,
  // and the cut to local midnight is made on each read.
  auto ms = NDataPool::Instance().Compute<int64_t>("CREATE_DATE", [](bool has, int64_t v) -> std::optional<int64_t> {
    return has ? v : NTime::CurrentTimeMillis();
  });
  return NDateTime::Local(*ms).StartOfDay();
}
int32_t NPlayerInfoRepo::ActiveDays() { return NDataPool::Instance().GetOrDefault<int32_t>("Analytic_SDK_Data_Active_Days", 0); }
int32_t NPlayerInfoRepo::MaxPassedLevel() { return NDataPool::Instance().GetOrDefault<int32_t>("Analytic_SDK_Data_Max_Level", 0); }
void NPlayerInfoRepo::SetMaxPassedLevel(int32_t level) {
  NDataPool::Instance().Compute<int32_t>("Analytic_SDK_Data_Max_Level", [level](bool has, int32_t v) -> std::optional<int32_t> {
    // The level only rises: with 5 stored, passing 3 keeps 5. With nothing stored, the given level
    // is taken as it is.
    return has && v >= level ? v : level;
  });
}
int32_t NPlayerInfoRepo::SessionId() { return 1; }
std::string NPlayerInfoRepo::InstallVersion() { return NDeviceInfoRepo::AppVersion(); }
int32_t NPlayerInfoRepo::InApp::InAppCount() { return NDataPool::Instance().GetOrDefault<int32_t>("Analytic_SDK_Data_In_App_Count", 0); }
void NPlayerInfoRepo::InApp::SetInAppCount(int32_t count) { NDataPool::Instance().Save("Analytic_SDK_Data_In_App_Count", count); }
void NPlayerInfoRepo::InApp::Update(double amount, const std::string& currency) {
  // The whole change runs inside one Compute, so count, max and total of a currency move together.
  // Amounts of 2 and then 5 leave count 2, max 5 and total 7.
  NDataPool::Instance().Compute<nlohmann::json>("Analytic_SDK_Data_In_App_Ltv", [&](bool, nlohmann::json map) -> std::optional<nlohmann::json> {
    // An absent entry arrives as JSON null and must become an object before it is indexed by
    // currency.
    if (!map.is_object()) map = nlohmann::json::object();
    auto& r = map[currency];
    if (!r.is_object()) r = nlohmann::json::object();
    r["count"] = r.value("count", 0) + 1;
    r["isoCurrencyCode"] = currency;
    r["max"] = std::max(r.value("max", 0.0), amount);
    r["total"] = r.value("total", 0.0) + amount;
    return map;
  });
}
InAppData NPlayerInfoRepo::InApp::InAppLtv() {
  InAppData best{0, "unknown", 0, 0};
  auto map = NDataPool::Instance().GetOrDefault<nlohmann::json>("Analytic_SDK_Data_In_App_Ltv", nlohmann::json::object());
  for (auto& [k, r] : map.items()) {
    // Picks the currency with the most purchases, not the largest total. The comparison is strict,
    // so on a tie the first currency in key order stays.
    if (r.value("count", 0) > best.count) best = {r.value("count", 0), k, r.value("max", 0.0), r.value("total", 0.0)};
  }
  return best;
}
std::optional<int32_t> NPlayerInfoRepo::InApp::FirstInAppLv() {
  // Checked first so that no stored level stays distinct from a stored level of 0.
  if (!NDataPool::Instance().HasKey("Analytic_SDK_Data_First_In_App_Lv")) return std::nullopt;
  return NDataPool::Instance().GetOrDefault<int32_t>("Analytic_SDK_Data_First_In_App_Lv", 0);
}
void NPlayerInfoRepo::InApp::SetFirstInAppLv(int32_t level) { NDataPool::Instance().Save("Analytic_SDK_Data_First_In_App_Lv", level); }
void NPlayerInfoRepo::InApp::SetFirstInAppDate(const NDateTime& date) {
  // Saved with offset 0, so the date string read back is the UTC day.
  NDataPool::Instance().Save("Analytic_SDK_Data_First_In_App_Day", NDateTime::Utc(date.unixMillis));
}
std::optional<std::string> NPlayerInfoRepo::InApp::FirstInAppDateStr() {
  if (!NDataPool::Instance().HasKey("Analytic_SDK_Data_First_In_App_Day")) return std::nullopt;
  return NDataPool::Instance().GetOrDefault<NDateTime>("Analytic_SDK_Data_First_In_App_Day", {}).DateString();
}
std::optional<double> NPlayerInfoRepo::Ad::AdLtv() {
  if (!NDataPool::Instance().HasKey("Analytic_SDK_Data_Ad_Ltv")) return std::nullopt;
  return NDataPool::Instance().GetOrDefault<double>("Analytic_SDK_Data_Ad_Ltv", 0);
}
void NPlayerInfoRepo::Ad::SetAdLtv(std::optional<double> ltv) {
  if (ltv) NDataPool::Instance().Save("Analytic_SDK_Data_Ad_Ltv", *ltv);
  else NDataPool::Instance().Delete("Analytic_SDK_Data_Ad_Ltv");
}
int32_t NPlayerInfoRepo::Ad::AdCountOf(AdType type) {
  return NDataPool::Instance().GetOrDefault<int32_t>(std::string("Ad_Count_") + std::string(AdTypeName(type)), 0);
}
int32_t NPlayerInfoRepo::Ad::IncrementAdCount(AdType type) {
  // The callback always returns a value, so the result is never empty; a missing counter starts at
  // 0 and the first call gives 1.
  return *NDataPool::Instance().Compute<int32_t>(std::string("Ad_Count_") + std::string(AdTypeName(type)),
                                                 [](bool, int32_t v) -> std::optional<int32_t> { return v + 1; });
}
nlohmann::ordered_json NPlayerInfoRepo::SelfDefine::Properties() {
  return NDataPool::Instance().GetOrDefault<nlohmann::ordered_json>("Analytic_SDK_Data_Self_Define_Properties", nlohmann::ordered_json::object());
}

NDeviceInfo NDeviceInfoRepo::Get() {
  std::lock_guard guard(seamLock);
  return device;
}
void NDeviceInfoRepo::SetForSeam(NDeviceInfo info) {
  std::lock_guard guard(seamLock);
  device = std::move(info);
}

std::string NorvoAdvertisingId::Get() { return NDataPool::Instance().GetOrDefault<std::string>("norvo_analytics_advertising_id", ""); }

}  // namespace norvo

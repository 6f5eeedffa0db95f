// Common fields, the record builder and the argument checks of SDK logs.
#include "norvo/analytics/BaseNorvoLog.h"

#include <charconv>

#include <fmt/format.h>

#include "norvo/abtest/NorvoConfig.h"
#include "norvo/analytics/MessageDecorator.h"
#include "norvo/analytics/NSessionFacts.h"
#include "norvo/analytics/detail/Core.h"

namespace norvo {
namespace {

NValue OrNull(const std::string& v) { return v.empty() ? NValue() : NValue(v); }

}  // namespace

BaseNorvoLog::BaseNorvoLog(const std::string& event) {
  appVersion = NDeviceInfoRepo::AppVersion();
  abTestingValue = NorvoConfig::AbTestingString();  // empty, not null, without test values
  abTestingVariable = NorvoConfig::RunningAbTesting();
  retentionDay = NSessionFacts::RetentionDay();
  level = NPlayerInfoRepo::MaxPassedLevel();
  sessionId = NPlayerInfoRepo::SessionId();
  sessionUid = NSessionFacts::SessionUid();
  inAppCount = NPlayerInfoRepo::InApp::InAppCount();
  interAdCount = NPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial);
  rewardAdCount = NPlayerInfoRepo::Ad::AdCountOf(AdType::Reward);
  adCount = interAdCount + rewardAdCount;
  uuid = NSessionFacts::NewUuid();
  adLtv = NPlayerInfoRepo::Ad::AdLtv();
  sessionsSum = NSessionFacts::SessionsSum();
  activeDays = NPlayerInfoRepo::ActiveDays();
  clientCreateDate = NTime::CurrentTimeMillis();
  const InAppData ltv = NPlayerInfoRepo::InApp::InAppLtv();
  inAppLtv = ltv.total;
  maxInApp = ltv.max;
  ltvIsoCurrencyCode = ltv.isoCurrencyCode.empty() ? "unknown" : ltv.isoCurrencyCode;
  apiId = GetApiId(event);
}

const std::vector<NLogField<BaseNorvoLog>>& BaseNorvoLog::CommonFields() {
  using L = BaseNorvoLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("clientCreateDate", &L::clientCreateDate, Ignored()),
      Field<L>("appVersion", &L::appVersion, Key("appVersion$")),
      Field<L>("abTestingValue", &L::abTestingValue, Key("abTestingValue$", true)),
      Field<L>("abTestingVariable", &L::abTestingVariable, Key("abTestingVariable$", true)),
      Field<L>("retentionDay", &L::retentionDay, Key("retentionDay$")),
      Field<L>("level", &L::level, Key("level$")),
      Field<L>("sessionId", &L::sessionId),
      Field<L>("sessionUid", &L::sessionUid),
      Field<L>("inAppCount", &L::inAppCount),
      Field<L>("adCount", &L::adCount),
      Field<L>("interAdCount", &L::interAdCount),
      Field<L>("rewardAdCount", &L::rewardAdCount),
      Field<L>("uuid", &L::uuid),
      Field<L>("inAppLtv", &L::inAppLtv),
      Field<L>("maxInApp", &L::maxInApp),
      Field<L>("ltvIsoCurrencyCode", &L::ltvIsoCurrencyCode),
      Field<L>("adLtv", &L::adLtv, Omit()),
      Field<L>("sessionsSum", &L::sessionsSum),
      Field<L>("activeDays", &L::activeDays),
      Field<L>("apiId", &L::apiId),
  };
  return table;
}

NRecord BaseNorvoLog::ToDictionary() const {
  NRecord out;
  WriteOwnFields(out, false);
  WriteFields(*this, CommonFields(), out, false);

  const NDeviceInfoValues device = NDeviceInfoRepo::Get();
  using M = MessageDecorator;
  M::PutIfAbsent(out, M::AsDistKey("accountId"), NPlayerInfoRepo::AccountID());
  M::PutIfAbsent(out, M::AsSortKey("installVersion"), NPlayerInfoRepo::InstallVersion());
  // The first-login date is local midnight; the warehouse gets that instant's UTC date.
  M::PutIfAbsent(out, M::AsSortKey("installDay"), NDateTime::Utc(NPlayerInfoRepo::FirstLoginDate().unixMillis).DateString());
  M::PutIfAbsent(out, "deviceId", device.DeviceId);
  M::PutIfAbsent(out, "deviceOs", device.DeviceOs);
  M::PutIfAbsent(out, "deviceName", device.DeviceName);
  M::PutIfAbsent(out, "deviceModel", device.DeviceModel);
  M::PutIfAbsent(out, "screenWidth", int64_t{device.ScreenWidth});
  M::PutIfAbsent(out, "screenHeight", int64_t{device.ScreenHeight});
  M::PutIfAbsent(out, "screenDpi", device.ScreenDpi);
  M::PutIfAbsent(out, "deviceGpu", device.DeviceGpu);
  M::PutIfAbsent(out, "deviceCpu", device.DeviceCpu);
  M::PutIfAbsent(out, "language", device.Language);

  M::PutIfAbsentAndNotNull(out, "advertisingId", OrNull(NorvoAdvertisingId::Get()));
  M::PutIfAbsentAndNotNull(out, "firstIapDay", detail::ToValue(NPlayerInfoRepo::InApp::FirstInAppDateStr()));
  M::PutIfAbsentAndNotNull(out, "firstIapLevel", detail::ToValue(NPlayerInfoRepo::InApp::FirstInAppLv()));

  M::PutIfAbsent(out, "idFv", OrNull(device.IDFV));
  return out;
}

NRecord BaseNorvoLog::ToStored() const {
  NRecord out;
  out.Add("$type", ClassName());
  WriteOwnFields(out, true);
  WriteFields(*this, CommonFields(), out, true);
  return out;
}

void BaseNorvoLog::ReadStored(const nlohmann::ordered_json& stored) {
  ReadOwnFields(stored);
  ReadFields(*this, CommonFields(), stored);
}

std::string BaseNorvoLog::ParamsLine(std::string_view className, const std::vector<NLogArg>& arguments) {
  std::string line = std::string(className) + " : [ ";
  for (const auto& a : arguments) line += a.value_or("null") + " | ";
  if (!arguments.empty()) line.resize(line.size() - 2);
  return line + "]";
}

void BaseNorvoLog::LogParams(const std::vector<NLogArg>& arguments) const {
  AnalyticLogger::Instance().Info(ParamsLine(ClassName(), arguments));
}

NLogArg BaseNorvoLog::Arg(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;
  return std::string(buffer, end);
}

NLogArg BaseNorvoLog::Arg(std::chrono::milliseconds v) {
  const int64_t s = std::chrono::duration_cast<std::chrono::seconds>(v).count();
  const int64_t a = s < 0 ? -s : s;
  return fmt::format("{}{:02}:{:02}:{:02}", s < 0 ? "-" : "", a / 3600, a / 60 % 60, a % 60);
}

template <class T>
T BaseNorvoLog::CheckNonNegative(T value, T zero, std::string_view fieldName, const std::string& text) const {
  if (!(value < zero)) return value;
  const std::string owner = ClassName().size() > 3 ? ClassName().substr(3) : std::string();
  AnalyticLogger::Instance().Error(fmt::format(
      "Dwh Log invalid field: the value of field {} of {} must be non-negative, input value '{}'", fieldName, owner, text));
  return zero;
}

int32_t BaseNorvoLog::CheckNumberNonNegative(int32_t value, std::string_view fieldName) const {
  return CheckNonNegative<int32_t>(value, 0, fieldName, std::to_string(value));
}
int64_t BaseNorvoLog::CheckNumberNonNegative(int64_t value, std::string_view fieldName) const {
  return CheckNonNegative<int64_t>(value, 0, fieldName, std::to_string(value));
}
float BaseNorvoLog::CheckNumberNonNegative(float value, std::string_view fieldName) const {
  return CheckNonNegative<float>(value, 0.f, fieldName, *Arg(static_cast<double>(value)));
}
double BaseNorvoLog::CheckNumberNonNegative(double value, std::string_view fieldName) const {
  return CheckNonNegative<double>(value, 0.0, fieldName, *Arg(value));
}
Decimal BaseNorvoLog::CheckNumberNonNegative(const Decimal& value, std::string_view fieldName) const {
  return CheckNonNegative<Decimal>(value, Decimal(), fieldName, value.ToString());
}

int32_t BaseNorvoLog::GetApiId(const std::string& event) {
  return *NDataPool::Instance().Compute<int32_t>(event + "app_id", [](bool present, int32_t old) -> std::optional<int32_t> {
    return present ? old + 1 : 0;
  });
}

}  // namespace norvo

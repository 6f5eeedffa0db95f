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

// Snapshots player, session and ad facts when a log is constructed, then writes them together with
// the concrete kind's own fields. ToDictionary and RecordJson run the same WriteRecord over
// different sinks, which keeps their members and order alike. ToStored writes only the fields and
// the type name, and ReadStored fills a log from that form. Device and account facts have no
// field, so they are read when the record is built, not when the log is constructed.
std::optional<std::string> OrNull(const std::string& v) { return v.empty() ? std::nullopt : std::optional<std::string>(v); }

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
  // Needs both counts read above: 3 interstitials and 2 rewarded ads give 5. Other ad types are
  // not included.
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
  // Each run of this constructor takes a number from the event's sequence, even if ReadStored
  // overwrites apiId afterwards.
  apiId = GetApiId(event);
}

const std::vector<NLogField<BaseNorvoLog>>& BaseNorvoLog::CommonFields() {
  using L = BaseNorvoLog;
  // Built once, on the first call. Writing and reading both walk this table, so a common field
  // without an entry here is neither sent, stored nor restored.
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

void BaseNorvoLog::WriteRecord(NRecordSink& out) const {
  // Fields go first: the facts below are added with PutIfAbsent, so a key already written here
  // keeps its value.
  WriteOwnFields(out);
  WriteFields(*this, CommonFields(), out);

  // The keys of the facts added after the fields, escaped once.
  struct Keys {
    JsonKey accountId{MessageDecorator::AsDistKey("accountId")};
    JsonKey installVersion{MessageDecorator::AsSortKey("installVersion")};
    JsonKey installDay{MessageDecorator::AsSortKey("installDay")};
    JsonKey deviceId{"deviceId"}, deviceOs{"deviceOs"}, deviceName{"deviceName"}, deviceModel{"deviceModel"};
    JsonKey screenWidth{"screenWidth"}, screenHeight{"screenHeight"}, screenDpi{"screenDpi"};
    JsonKey deviceGpu{"deviceGpu"}, deviceCpu{"deviceCpu"}, language{"language"};
    JsonKey advertisingId{"advertisingId"}, firstIapDay{"firstIapDay"}, firstIapLevel{"firstIapLevel"};
    JsonKey idFv{"idFv"};
  };
  static const Keys k;

  // Holding the shared pointer keeps the device reference valid to the end of the method and takes
  // all device values from one snapshot.
  const std::shared_ptr<const NDeviceInfoValues> facts = NDeviceInfoRepo::Shared();
  const NDeviceInfoValues& device = *facts;
  out.PutIfAbsent(k.accountId, NPlayerInfoRepo::AccountID());
  out.PutIfAbsent(k.installVersion, NPlayerInfoRepo::InstallVersion());
  // The first-login date is local midnight; the warehouse gets that instant's UTC date.
  out.PutIfAbsent(k.installDay, NDateTime::Utc(NPlayerInfoRepo::FirstLoginDate().unixMillis).DateString());
  out.PutIfAbsent(k.deviceId, device.DeviceId);
  out.PutIfAbsent(k.deviceOs, device.DeviceOs);
  out.PutIfAbsent(k.deviceName, device.DeviceName);
  out.PutIfAbsent(k.deviceModel, device.DeviceModel);
  out.PutIfAbsent(k.screenWidth, device.ScreenWidth);
  out.PutIfAbsent(k.screenHeight, device.ScreenHeight);
  out.PutIfAbsent(k.screenDpi, device.ScreenDpi);
  out.PutIfAbsent(k.deviceGpu, device.DeviceGpu);
  out.PutIfAbsent(k.deviceCpu, device.DeviceCpu);
  out.PutIfAbsent(k.language, device.Language);

  // An empty identifier is passed on as null rather than as an empty string.
  out.PutIfAbsent(k.advertisingId, OrNull(NorvoAdvertisingId::Get()), true);
  out.PutIfAbsent(k.firstIapDay, NPlayerInfoRepo::InApp::FirstInAppDateStr(), true);
  out.PutIfAbsent(k.firstIapLevel, NPlayerInfoRepo::InApp::FirstInAppLv(), true);

  out.PutIfAbsent(k.idFv, OrNull(device.IDFV));
}

NRecord BaseNorvoLog::ToDictionary() const {
  NRecord record;
  NRecordSink sink(record, NRecordSink::Form::Record);
  WriteRecord(sink);
  return record;
}

std::string BaseNorvoLog::RecordJson() const {
  std::string text;
  // Only a starting capacity to save reallocations; longer records still grow the string.
  text.reserve(1536);
  JsonWriter json(text);
  json.BeginObject();
  // This sink appends to text through json, so WriteRecord must run between BeginObject and
  // EndObject.
  NRecordSink sink(json);
  WriteRecord(sink);
  json.EndObject();
  return text;
}

NRecord BaseNorvoLog::ToStored() const {
  NRecord out;
  // The discriminator names the concrete kind. Device and account facts are left out here, so a
  // restored log takes them afresh when its record is built.
  out.Add("$type", ClassName());
  NRecordSink sink(out, NRecordSink::Form::Stored);
  WriteOwnFields(sink);
  WriteFields(*this, CommonFields(), sink);
  return out;
}

void BaseNorvoLog::ReadStored(const nlohmann::ordered_json& stored) {
  ReadOwnFields(stored);
  ReadFields(*this, CommonFields(), stored);
}

std::string BaseNorvoLog::ParamsLine(std::string_view className, const std::vector<NLogArg>& arguments) {
  std::string line = std::string(className) + " : [ ";
  for (const auto& a : arguments) line += a.value_or("null") + " | ";
  // Each argument adds a three-character separator; cutting two leaves the space before the
  // bracket, as in "NAdLog : [ Reward | 12 ]". Without arguments nothing is cut and the line ends
  // in "[ ]".
  if (!arguments.empty()) line.resize(line.size() - 2);
  return line + "]";
}

void BaseNorvoLog::LogParams(const std::vector<NLogArg>& arguments) const {
  AnalyticLogger::Instance().Info(ParamsLine(ClassName(), arguments));
}

NLogArg BaseNorvoLog::Arg(double v) {
  char buffer[64];
  // Writes the shortest text that reads back as the same double, whatever the locale, so 0.1 gives
  // "0.1". 64 bytes hold any double in this form, which is why the error code can be ignored.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;
  return std::string(buffer, end);
}

NLogArg BaseNorvoLog::Arg(std::chrono::milliseconds v) {
  // The cast truncates toward zero, so -500 ms becomes 0 and prints without a minus sign.
  const int64_t s = std::chrono::duration_cast<std::chrono::seconds>(v).count();
  const int64_t a = s < 0 ? -s : s;
  // 3725000 ms is 3725 s and gives "01:02:05". Hours are not wrapped into days: 100 hours print as
  // "100:00:00".
  return fmt::format("{}{:02}:{:02}:{:02}", s < 0 ? "-" : "", a / 3600, a / 60 % 60, a % 60);
}

// Shared body of the overloads below. The caller passes the value already formatted, so T needs
// only a less-than comparison and copying.
template <class T>
T BaseNorvoLog::CheckNonNegative(T value, T zero, std::string_view fieldName, const std::string& text) const {
  // Zero is accepted. A NaN compares false, so it is returned unchanged as well.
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
  // Arg(double) always returns a value, so the dereference is valid. The float is widened first,
  // so -0.1f is reported as -0.10000000149011612.
  return CheckNonNegative<float>(value, 0.f, fieldName, *Arg(static_cast<double>(value)));
}
double BaseNorvoLog::CheckNumberNonNegative(double value, std::string_view fieldName) const {
  return CheckNonNegative<double>(value, 0.0, fieldName, *Arg(value));
}
Decimal BaseNorvoLog::CheckNumberNonNegative(const Decimal& value, std::string_view fieldName) const {
  return CheckNonNegative<Decimal>(value, Decimal(), fieldName, value.ToString());
}

int32_t BaseNorvoLog::GetApiId(const std::string& event) {
  // The counter is stored under the event name plus "app_id", giving 0, 1, 2 and so on; changing
  // that suffix would start every sequence again at 0. Kinds with the same event name, such as the
  // two funnel logs, share one sequence. The callback always returns a number, which the
  // dereference relies on.
  return *NDataPool::Instance().Compute<int32_t>(event + "app_id", [](bool present, int32_t old) -> std::optional<int32_t> {
    return present ? old + 1 : 0;
  });
}

}  // namespace norvo

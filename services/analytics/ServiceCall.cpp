// Calls on the analytics and attribution services as records and as JSON lines.
#include "services/analytics/ServiceCall.h"

#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace services {

const ParameterValue* ServiceCall::Find(std::string_view parameter) const {
  for (const auto& p : parameters) {
    if (p.name == parameter) return &p.value;
  }
  return nullptr;
}

std::string_view ParameterTypeName(const ParameterValue& value) {
  if (std::holds_alternative<int64_t>(value)) return "integer";
  if (std::holds_alternative<double>(value)) return "double";
  return "string";
}

namespace {

std::string UtcText(std::chrono::system_clock::time_point time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  const int milli = static_cast<int>(ms - static_cast<int64_t>(seconds) * 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, milli);
}

nlohmann::json ValueJson(const ParameterValue& value) {
  if (const auto* i = std::get_if<int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  return std::get<std::string>(value);
}

std::string_view Granted(bool granted) { return granted ? "granted" : "denied"; }

}  // namespace

std::string ToJsonLine(const ServiceCall& call) {
  nlohmann::ordered_json line;
  line["time"] = UtcText(call.time);
  line["kind"] = call.kind;
  line["name"] = call.name;
  auto parameters = nlohmann::ordered_json::array();
  for (const auto& p : call.parameters) {
    parameters.push_back({{"name", p.name}, {"type", ParameterTypeName(p.value)}, {"value", ValueJson(p.value)}});
  }
  line["parameters"] = std::move(parameters);
  if (call.kind == "adRevenue") {
    auto extra = nlohmann::ordered_json::array();
    for (const auto& [key, value] : call.extra) extra.push_back({{"name", key}, {"value", value}});
    line["extra"] = std::move(extra);
  }
  // Text that is not UTF-8 is written with replacement characters rather than refused.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

ServiceCall MakeCall(std::chrono::system_clock::time_point time, std::string_view kind, std::string_view name,
                     std::vector<Parameter> parameters = {}) {
  ServiceCall call;
  call.time = time;
  call.kind = kind;
  call.name = name;
  call.parameters = std::move(parameters);
  return call;
}

}  // namespace

ServiceCall AnalyticsCalls::Make(std::string_view kind, std::string_view name, std::vector<Parameter> parameters) const {
  return MakeCall(clock(), kind, name, std::move(parameters));
}

void AnalyticsCalls::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
  Record(Make("event", name, std::move(parameters)));
}

void AnalyticsCalls::SetUserProperty(std::string_view name, std::string_view value) {
  Record(Make("userProperty", name, {{"value", std::string(value)}}));
}

void AnalyticsCalls::SetUserId(std::string_view id) { Record(Make("userId", id, {})); }

void AnalyticsCalls::SetConsent(const Consent& consent) {
  std::vector<Parameter> flags;
  if (consent.adStorage) flags.push_back({"adStorage", std::string(Granted(*consent.adStorage))});
  if (consent.analyticsStorage) flags.push_back({"analyticsStorage", std::string(Granted(*consent.analyticsStorage))});
  Record(Make("consent", "", std::move(flags)));
}

void AnalyticsCalls::LogSpendVirtualCurrency(std::string_view currency, int64_t value, std::string_view itemName) {
  Record(Make("spendVirtualCurrency", currency, {{"value", value}, {"itemName", std::string(itemName)}}));
}

void AnalyticsCalls::LogEarnVirtualCurrency(std::string_view currency, int64_t value, std::string_view source) {
  Record(Make("earnVirtualCurrency", currency, {{"value", value}, {"source", std::string(source)}}));
}

ServiceCall AnalyticsCalls::CheckRecord(DependencyStatus status) const {
  return Make("dependencyCheck", DependencyStatusName(status), {});
}

void AttributionCalls::StartAdRevenue() { Record(MakeCall(clock(), "adRevenueStart", "")); }

void AttributionCalls::LogEvent(std::string_view name, StringMap values) {
  ServiceCall call = MakeCall(clock(), "event", name);
  for (auto& [key, value] : values) call.parameters.push_back({std::move(key), std::move(value)});
  Record(std::move(call));
}

void AttributionCalls::LogAdRevenue(const AdRevenue& record) {
  ServiceCall call = MakeCall(clock(), "adRevenue", record.network,
                              {{"mediation", record.mediation}, {"revenue", record.revenue}, {"currency", record.currency}});
  call.extra = record.extra;
  Record(std::move(call));
}

}  // namespace services

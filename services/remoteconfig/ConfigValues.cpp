// Stored remote-configuration values and their typed reads.
#include "services/remoteconfig/ConfigValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace services {

namespace {

// The whole text as a number of type T, or nothing.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// A double truncated toward zero, when it fits in 64 bits.
std::optional<int64_t> Truncate(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  // 2^63 is exact as a double; everything below it converts.
  if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(whole);
}

}  // namespace

std::optional<int64_t> ConfigValueAsInteger(const ConfigValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return Truncate(*d);
  const std::string& text = std::get<std::string>(value);
  if (auto whole = ParseWhole<int64_t>(text)) return whole;
  if (auto number = ParseWhole<double>(text)) return Truncate(*number);
  return std::nullopt;
}

std::optional<double> ConfigValueAsDouble(const ConfigValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
  if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&value)) return *d;
  auto number = ParseWhole<double>(std::get<std::string>(value));
  if (number && !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<bool> ConfigValueAsBool(const ConfigValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (const auto* i = std::get_if<int64_t>(&value)) {
    if (*i == 0 || *i == 1) return *i == 1;
    return std::nullopt;
  }
  if (const auto* d = std::get_if<double>(&value)) {
    if (*d == 0.0 || *d == 1.0) return *d == 1.0;
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

void ConfigValues::SetDefaults(std::vector<ConfigDefault> list) { defaults = std::move(list); }

void ConfigValues::SetFetched(std::vector<std::pair<std::string, ConfigValue>> values) {
  fetched.emplace();
  for (auto& [key, value] : values) (*fetched)[std::move(key)] = std::move(value);
}

bool ConfigValues::Activate() {
  if (!fetched) return false;
  active = std::move(*fetched);
  fetched.reset();
  return true;
}

const ConfigValue* ConfigValues::Find(std::string_view key) const {
  if (auto it = active.find(key); it != active.end()) return &it->second;
  // The last default given for a key holds.
  for (auto it = defaults.rbegin(); it != defaults.rend(); ++it) {
    if (it->key == key) return &it->value;
  }
  return nullptr;
}

std::optional<int64_t> ConfigValues::GetInteger(std::string_view key) const {
  const ConfigValue* value = Find(key);
  return value ? ConfigValueAsInteger(*value) : std::nullopt;
}

std::optional<double> ConfigValues::GetDouble(std::string_view key) const {
  const ConfigValue* value = Find(key);
  return value ? ConfigValueAsDouble(*value) : std::nullopt;
}

std::optional<bool> ConfigValues::GetBool(std::string_view key) const {
  const ConfigValue* value = Find(key);
  return value ? ConfigValueAsBool(*value) : std::nullopt;
}

FetchInfo StoredConfigService::Info() const {
  std::lock_guard guard(lock);
  return info;
}

std::optional<int64_t> StoredConfigService::GetInteger(std::string_view key) const {
  std::lock_guard guard(lock);
  return values.GetInteger(key);
}

std::optional<double> StoredConfigService::GetDouble(std::string_view key) const {
  std::lock_guard guard(lock);
  return values.GetDouble(key);
}

std::optional<bool> StoredConfigService::GetBool(std::string_view key) const {
  std::lock_guard guard(lock);
  return values.GetBool(key);
}

bool StoredConfigService::HasServerValue(std::string_view key) const {
  std::lock_guard guard(lock);
  return values.HasServerValue(key);
}

}  // namespace services

// The values a remote-configuration service keeps: the in-app defaults, the last fetched server
// values and the active ones, with the typed reads. Not locked; its owner guards it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/remoteconfig/RemoteConfigService.h"

namespace services {

/// Reads of one stored value: nothing when it cannot be read that way.
std::optional<int64_t> ConfigValueAsInteger(const ConfigValue& value);
std::optional<double> ConfigValueAsDouble(const ConfigValue& value);
std::optional<bool> ConfigValueAsBool(const ConfigValue& value);

class ConfigValues {
 public:
  void SetDefaults(std::vector<ConfigDefault> defaults);
  /// The server's values of a successful fetch; they wait for Activate.
  void SetFetched(std::vector<std::pair<std::string, ConfigValue>> values);
  /// The fetched values become the active ones; false when nothing new was fetched.
  bool Activate();

  /// The active server value of `key`, else its default, else null.
  const ConfigValue* Find(std::string_view key) const;
  std::optional<int64_t> GetInteger(std::string_view key) const;
  std::optional<double> GetDouble(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  /// The active values hold a server value for `key`.
  bool HasServerValue(std::string_view key) const { return active.find(key) != active.end(); }
  const std::vector<ConfigDefault>& Defaults() const { return defaults; }

 private:
  std::vector<ConfigDefault> defaults;
  std::optional<std::map<std::string, ConfigValue, std::less<>>> fetched;
  std::map<std::string, ConfigValue, std::less<>> active;
};

/// The part a remote-configuration service shares: its values and fetch facts under one lock,
/// and the reads of both. Any thread.
class StoredConfigService : public RemoteConfigService {
 public:
  FetchInfo Info() const override;
  std::optional<int64_t> GetInteger(std::string_view key) const override;
  std::optional<double> GetDouble(std::string_view key) const override;
  std::optional<bool> GetBool(std::string_view key) const override;
  bool HasServerValue(std::string_view key) const override;

 protected:
  mutable std::mutex lock;  // guards values, info and what subclasses say
  ConfigValues values;
  FetchInfo info;
};

}  // namespace services

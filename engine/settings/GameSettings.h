// The game's settings: every id, key and address it needs. Defaults come from
// content/config/settings.json; a file "config.json" in the data folder overrides them, and
// VEXA_* environment variables override both.
//
// Keys are dotted paths into the JSON ("net.caFile"). The environment name of a key is VEXA_
// followed by the key in upper case with '.' and camel-case humps turned into '_'
// ("net.caFile" -> VEXA_NET_CA_FILE). Only keys that the defaults or the override file name can
// be overridden by the environment. Values are never logged. A file nested deeper than
// kMaxJsonDepth (Content.h) is refused as broken.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameSettings {
 public:
  struct Sources {
    std::filesystem::path defaults;  // content/config/settings.json
    std::filesystem::path overrides; // <data folder>/config.json
    /// VEXA_* variables to apply; by default the process environment.
    std::map<std::string, std::string> environment;
    bool useProcessEnvironment = true;
  };

  /// Loads the three layers. Broken or missing files give what the other layers say; a broken
  /// override file is moved aside and reported once.
  explicit GameSettings(const Sources& sources);
  /// The settings of the game, loaded on first use from the content folder, the data folder and
  /// the environment.
  static GameSettings& Global();
  /// Drops Global() so the next call loads again (tests, after SetDataFolder).
  static void ResetGlobal();

  /// Any thread. `fallback` when the key is missing or of another type.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  double GetNumber(const std::string& key, double fallback = 0) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  bool Has(const std::string& key) const;

  /// A numeric setting with its default and the values it may take, declared where it is read.
  struct NumberSetting {
    const char* key;
    double fallback;
    double min;
    double max;
  };
  /// The setting's value; its default when missing, and also (with one warning naming the
  /// setting, never its value) when it is not a number or outside its range. Any thread.
  double GetNumber(const NumberSetting& setting) const;

  /// A setting that takes one of a few words, with its default, declared where it is read.
  struct ChoiceSetting {
    const char* key;
    std::string_view fallback;
    std::span<const std::string_view> choices;
  };
  /// The setting's word; its default when missing, and also (with one warning naming the
  /// setting and its words, never its value) when it is not one of them. Any thread.
  std::string GetChoice(const ChoiceSetting& setting) const;

  /// True the first time it is asked for `key` (or after a warning above named it, false): for a
  /// reader that checks a setting its own way and reports it once, like the calls above. Any thread.
  bool FirstReport(const std::string& key) const;

  /// What was wrong with the defaults file ("" when it was read): the game's own content is
  /// broken, which the app refuses to run with.
  const std::string& DefaultsProblem() const { return defaultsProblem; }

  /// "net.caFile" -> "VEXA_NET_CA_FILE".
  static std::string EnvironmentName(const std::string& key);

 private:
  const nlohmann::json* Find(const std::string& key) const;

  mutable std::mutex valuesLock;  // guards values and warned
  nlohmann::json values = nlohmann::json::object();
  mutable std::set<std::string> warned;
  std::string defaultsProblem;
};

}  // namespace engine

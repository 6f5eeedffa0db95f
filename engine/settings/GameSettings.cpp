// GameSettings: defaults, the data folder's overrides and the environment, merged once.
#include "engine/settings/GameSettings.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/core/AtomicFile.h"

// Builds one merged JSON tree in the constructor and then answers typed lookups from it. The
// layers go in from weakest to strongest: the defaults form the tree, the override file is merged
// over it key by key, and environment texts are converted to the type of the leaf they replace.
// After construction the tree is not written again; a lookup takes valuesLock, walks the dotted
// key through Find and Locate, and returns a copy or the fallback. A shared instance sits behind a
// lock of its own.
extern char** environ;

namespace engine {
namespace {

using json = nlohmann::json;

std::mutex globalLock;  // guards global
std::unique_ptr<GameSettings> global;

// The problem names the file and, for broken JSON, only the place: settings hold ids, and the
// parser's own message would quote them.
bool ReadObjectFile(const std::filesystem::path& path, json& out, std::string& problem) {
  if (!ReadJsonFile(path, out, problem)) return false;
  if (!out.is_object()) {
    problem = path.string() + ": the file must hold one JSON object";
    return false;
  }
  return true;
}

// Objects merge key by key, while anything else, arrays and null included, replaces the target's
// value whole. {"net": {"a": 1, "b": 2}} merged with {"net": {"b": 3}} gives {"net": {"a": 1, "b":
// 3}}.
void MergeInto(json& target, const json& source) {
  for (const auto& [key, value] : source.items()) {
    if (value.is_object() && target.contains(key) && target[key].is_object()) {
      MergeInto(target[key], value);
    } else {
      target[key] = value;
    }
  }
}

// The dotted key of every leaf.
void Leaves(const json& node, const std::string& prefix, std::vector<std::string>& out) {
  for (const auto& [key, value] : node.items()) {
    const std::string dotted = prefix.empty() ? key : prefix + "." + key;
    // Arrays count as leaves, so the environment replaces them whole; an empty object adds no key.
    if (value.is_object()) {
      Leaves(value, dotted, out);
    } else {
      out.push_back(dotted);
    }
  }
}

// Walks one dotted part at a time and returns a pointer into `root`, or null when a part is
// missing or a value on the way is not an object. It looks up with find, because operator[] would
// insert the missing key.
json* Locate(json& root, const std::string& key) {
  json* node = &root;
  size_t start = 0;
  for (;;) {
    const size_t dot = key.find('.', start);
    const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

// Converts an environment text to the type of the default it replaces.
bool ConvertLike(const json& like, const std::string& text, json& out) {
  try {
    if (like.is_string()) {
      out = text;
    } else if (like.is_boolean()) {
      if (text == "1" || text == "true" || text == "yes" || text == "on") {
        out = true;
      } else if (text == "0" || text == "false" || text == "no" || text == "off") {
        out = false;
      } else {
        return false;
      }
    } else if (like.is_number_integer()) {
      // stoll stops at the first character it cannot use, so the whole text must have been
      // consumed: "2.5" uses 1 of 3 characters and is refused. Empty or out-of-range text throws
      // and ends in the catch below.
      size_t used = 0;
      const long long v = std::stoll(text, &used);
      if (used != text.size()) return false;
      // The integer test has to come before is_number, which is also true for integers and would
      // turn them into doubles that GetInt refuses.
      out = v;
    } else if (like.is_number()) {
      size_t used = 0;
      const double v = std::stod(text, &used);
      if (used != text.size()) return false;
      out = v;
    } else {
      // Arrays and null have no plain text form, so the variable must hold JSON, such as [1, 2].
      // The kind of the parsed value is not compared with the default.
      out = json::parse(text);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

std::string GameSettings::EnvironmentName(const std::string& key) {
  std::string name = "VEXA_";
  // An underscore goes before a capital only when a lower-case letter or digit precedes it, so a
  // run of capitals stays together: "net.userID" gives VEXA_NET_USER_ID.
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c == '.' || c == '-') {
      name += '_';
    } else if (std::isupper(c) && i > 0 && (std::islower(static_cast<unsigned char>(key[i - 1])) ||
                                             std::isdigit(static_cast<unsigned char>(key[i - 1])))) {
      name += '_';
      name += static_cast<char>(c);
    } else {
      name += static_cast<char>(std::toupper(c));
    }
  }
  return name;
}

GameSettings::GameSettings(const Sources& sources) {
  json merged = json::object();
  std::string problem;
  if (!sources.defaults.empty()) {
    if (!ReadObjectFile(sources.defaults, merged, problem)) {
      log::Error("settings", "game settings defaults: {}", problem);
      defaultsProblem = problem;
      // A file that parses but holds, say, an array has already filled `merged`; the merge and the
      // leaf walk below need an object.
      merged = json::object();
    }
  }
  std::error_code ec;
  // A missing override file is normal and must not reach KeepAside or the error log. The
  // error_code overload keeps a failing check from throwing.
  if (!sources.overrides.empty() && std::filesystem::exists(sources.overrides, ec)) {
    json overrides;
    if (ReadObjectFile(sources.overrides, overrides, problem)) {
      MergeInto(merged, overrides);
    } else {
      const std::filesystem::path aside = KeepAside(sources.overrides);
      log::Error("settings", "override file is ignored ({}); kept it as {}", problem,
                 aside.empty() ? std::string("(could not move it)") : aside.filename().string());
    }
  }
  std::map<std::string, std::string> environment = sources.environment;
  if (sources.useProcessEnvironment) {
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
      const std::string entry(*e);
      if (entry.rfind("VEXA_", 0) != 0) continue;
      const size_t eq = entry.find('=');
      // emplace does not overwrite, so variables given in Sources win over the process
      // environment.
      if (eq != std::string::npos) environment.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
  }
  std::vector<std::string> leaves;
  // The names to look for come from the merged tree, so this has to follow the override merge. The
  // keys are collected first because the loop below changes the tree.
  Leaves(merged, "", leaves);
  for (const std::string& key : leaves) {
    auto it = environment.find(EnvironmentName(key));
    if (it == environment.end()) continue;
    json* slot = Locate(merged, key);
    json converted;
    if (slot != nullptr && ConvertLike(*slot, it->second, converted)) {
      *slot = std::move(converted);
    } else {
      log::Warn("settings", "{} does not hold a value of the right type for '{}'; the setting keeps its value",
                it->first, key);
    }
  }
  values = std::move(merged);
}

GameSettings& GameSettings::Global() {
  // Held during construction too, so threads that arrive together get one instance and the files
  // are read once. The returned reference is valid only until ResetGlobal.
  std::lock_guard lock(globalLock);
  if (global == nullptr) {
    Sources sources;
    sources.defaults = ContentPath("config/settings.json");
    sources.overrides = DataFolderPath() / "config.json";
    global = std::make_unique<GameSettings>(sources);
  }
  return *global;
}

void GameSettings::ResetGlobal() {
  std::lock_guard lock(globalLock);
  global.reset();
}

// The caller must hold valuesLock, as the result points into `values`. The const_cast only lets
// Locate serve both uses; nothing is changed through it.
const json* GameSettings::Find(const std::string& key) const {
  return Locate(const_cast<json&>(values), key);
}

std::string GameSettings::GetString(const std::string& key, const std::string& fallback) const {
  std::lock_guard lock(valuesLock);
  const json* v = Find(key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : fallback;
}

double GameSettings::GetNumber(const std::string& key, double fallback) const {
  std::lock_guard lock(valuesLock);
  const json* v = Find(key);
  // Integers are numbers too, so 30 reads as 30.0; GetInt does not convert the other way and gives
  // its fallback for 3.0.
  return v != nullptr && v->is_number() ? v->get<double>() : fallback;
}

int GameSettings::GetInt(const std::string& key, int fallback) const {
  std::lock_guard lock(valuesLock);
  const json* v = Find(key);
  return v != nullptr && v->is_number_integer() ? v->get<int>() : fallback;
}

bool GameSettings::GetBool(const std::string& key, bool fallback) const {
  std::lock_guard lock(valuesLock);
  const json* v = Find(key);
  return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

bool GameSettings::FirstReport(const std::string& key) const {
  std::lock_guard lock(valuesLock);
  // Shares `warned` with the range and choice checks, so a key is reported once whichever of them
  // sees it first.
  return warned.insert(key).second;
}

double GameSettings::GetNumber(const NumberSetting& setting) const {
  std::lock_guard lock(valuesLock);
  const json* v = Find(setting.key);
  if (v == nullptr) return setting.fallback;
  if (v->is_number()) {
    const double value = v->get<double>();
    // Both bounds are allowed. A NaN fails both comparisons and so ends in the fallback.
    if (value >= setting.min && value <= setting.max) return value;
  }
  // Inserts directly instead of calling FirstReport, which would lock valuesLock a second time and
  // it is not recursive.
  if (warned.insert(setting.key).second) {
    log::Warn("settings", "'{}' must be a number from {} to {}; it keeps its default {}", setting.key, setting.min,
              setting.max, setting.fallback);
  }
  return setting.fallback;
}

std::string GameSettings::GetChoice(const ChoiceSetting& setting) const {
  std::lock_guard lock(valuesLock);
  const json* v = Find(setting.key);
  if (v == nullptr) return std::string(setting.fallback);
  if (v->is_string()) {
    const std::string& word = v->get_ref<const std::string&>();
    for (std::string_view choice : setting.choices) {
      if (word == choice) return word;
    }
  }
  if (warned.insert(setting.key).second) {
    std::string words;
    for (std::string_view choice : setting.choices) {
      if (!words.empty()) words += ", ";
      words += choice;
    }
    log::Warn("settings", "'{}' must be one of {}; it keeps its default {}", setting.key, words, setting.fallback);
  }
  return std::string(setting.fallback);
}

bool GameSettings::Has(const std::string& key) const {
  std::lock_guard lock(valuesLock);
  // Sections and null values count as present, although the typed getters give their fallback for
  // them.
  return Find(key) != nullptr;
}

}  // namespace engine

// The save file: {"format": "vexa-save", "version": 1, "values": {key: {type: value}}}, where the
// type is one of "int", "bool", "float", "ints" (a list of ints) or "record" (an object).
#include "engine/savedata/SaveStore.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Assert.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps typed values in a map in memory and mirrors the whole map to disk when it changes. Opening
// the store clears leftovers, then Load reads the file and Parse checks it; only a text that
// passes in full fills the map. Getters look values up through Find and do not touch the disk.
// Setters go through Put, which drops unchanged values and calls Write for the rest. The
// writeFailing flag ties these together: a failed write sets it, Put then retries even for an
// equal value, and Write uses it to log once per run of failures.
constexpr const char* kCategory = "save";
// Write stores this mark and Parse demands it, so changing it makes existing saves count as
// broken.
constexpr const char* kFormat = "vexa-save";
// Parse accepts 1 up to this number, so raising it still admits older files, while a file with a
// higher number is moved aside.
constexpr int kVersion = 1;

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder, Writer writer)
    : file(std::move(folder) / kFileName), writer(std::move(writer)) {
  // The parameter of the same name has been moved from by now, so the member must be named through
  // this.
  if (!this->writer) this->writer = WriteFileAtomically;
  RemoveStaleTemporaries();
  Load();
}

void SaveStore::RemoveStaleTemporaries() const {
  // A save cut off before its rename leaves its temporary behind; the save itself is whole.
  std::error_code ec;
  // On a first start the folder may not exist yet, and then there is nothing to clear.
  if (!std::filesystem::is_directory(file.parent_path(), ec)) return;
  const std::string prefix = file.filename().string() + ".tmp-";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    // A result of 0 means the name starts with the prefix, so save.json itself is left alone.
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    // A separate error code keeps one file that cannot be removed from ending the loop.
    std::error_code removeError;
    std::filesystem::remove(entry.path(), removeError);
  }
}

// Stops at the first problem, which may leave `loaded` partly filled; the caller must use it only
// when the result is empty.
std::string SaveStore::Parse(const std::string& text, std::map<std::string, Value>& loaded) {
  nlohmann::json root;
  std::string parseError;
  if (!ParseJsonText(text, "save", root, parseError)) {
    return text.empty() ? "the file is empty" : parseError.substr(parseError.find("broken JSON"));
  }
  // The contains checks come before the lookups because operator[] on a json that is not const
  // would insert a missing key.
  if (!root.is_object() || !root.contains("format") || root["format"] != kFormat || !root.contains("values") ||
      !root["values"].is_object()) {
    return "not a save file";
  }
  // The integer check comes first, so a version such as 1.0 or "1" is refused before the range is
  // compared.
  if (!root.contains("version") || !root["version"].is_number_integer() || root["version"].get<int64_t>() < 1 ||
      root["version"].get<int64_t>() > kVersion) {
    return "unknown save version";
  }
  for (const auto& [key, entry] : root["values"].items()) {
    // An entry has exactly one member, whose name is the type: {"coins": {"int": 5}} loads as the
    // integer 5 under coins.
    if (!entry.is_object() || entry.size() != 1) return "value '" + key + "' is not a typed entry";
    const std::string type = entry.begin().key();
    const nlohmann::json& v = entry.begin().value();
    if (type == "int" && IsInt32(v)) {
      loaded[key] = v.get<int32_t>();
    } else if (type == "bool" && v.is_boolean()) {
      loaded[key] = v.get<bool>();
    } else if (type == "float" && IsFloat(v)) {
      loaded[key] = v.get<float>();
    } else if (type == "ints" && v.is_array()) {
      std::vector<int32_t> list;
      for (const auto& item : v) {
        if (!IsInt32(item)) return "value '" + key + "' is not a list of 32-bit integers";
        list.push_back(item.get<int32_t>());
      }
      loaded[key] = std::move(list);
    } else if (type == "record" && v.is_object()) {
      loaded[key] = v;
    } else {
      // Reached by an unknown type name and also by a known one whose value failed its check. One
      // such entry rejects the whole file.
      return "value '" + key + "' has a bad " + type + " entry";
    }
  }
  return {};
}

void SaveStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string text;
  std::string problem;
  // Parsing fills a separate map, so a file that fails halfway leaves none of its values in the
  // store.
  std::map<std::string, Value> loaded;
  // A file that cannot be read goes aside too, so the next change does not write over it.
  if (ReadTextFile(file, text, problem)) problem = Parse(text, loaded);
  if (problem.empty()) {
    values = std::move(loaded);
    return;
  }
  keptAside = KeepAside(file);
  if (keptAside.empty()) {
    log::Error(kCategory, "save file {} is broken ({}); starting from the defaults (it could not be moved aside)",
               file.string(), problem);
  } else {
    log::Error(kCategory, "save file {} is broken ({}); starting from the defaults, the old file is kept as {}",
               file.string(), problem, keptAside.string());
  }
}

// Gives nullptr both for a missing key and for another stored type, with no conversion: after
// SetInt("volume", 1), GetFloat("volume", 0.5f) gives 0.5. The pointer reaches into the map, so it
// must not be kept across a change to that key.
template <class T>
const T* SaveStore::Find(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t SaveStore::GetInt(const std::string& key, int32_t fallback) const {
  const int32_t* v = Find<int32_t>(key);
  return v ? *v : fallback;
}

bool SaveStore::GetBool(const std::string& key, bool fallback) const {
  const bool* v = Find<bool>(key);
  return v ? *v : fallback;
}

float SaveStore::GetFloat(const std::string& key, float fallback) const {
  const float* v = Find<float>(key);
  return v ? *v : fallback;
}

std::vector<int32_t> SaveStore::GetIntList(const std::string& key, std::vector<int32_t> fallback) const {
  const auto* v = Find<std::vector<int32_t>>(key);
  return v ? *v : fallback;
}

nlohmann::json SaveStore::GetRecord(const std::string& key, nlohmann::json fallback) const {
  const auto* v = Find<nlohmann::json>(key);
  return v ? *v : fallback;
}

void SaveStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void SaveStore::SetBool(const std::string& key, bool value) { Put(key, value); }
void SaveStore::SetIntList(const std::string& key, std::vector<int32_t> value) { Put(key, std::move(value)); }

void SaveStore::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity, and nlohmann would write null, which could not be read
  // back as a number. NaN also never equals itself, so Put would see a change each time.
  if (!std::isfinite(value)) {
    log::Error(kCategory, "refused to store a value that is not a finite number under '{}'", key);
    return;
  }
  Put(key, value);
}

void SaveStore::SetRecord(const std::string& key, nlohmann::json value) {
  // Parse takes a record only when it is an object; anything else would make the whole file count
  // as broken at the next start.
  VEXA_ASSERT(value.is_object(), "SetRecord stores JSON objects; wrap other values in one");
  Put(key, std::move(value));
}

void SaveStore::Delete(const std::string& key) {
  if (values.erase(key) > 0) Write();
}

void SaveStore::Put(const std::string& key, Value value) {
  auto it = values.find(key);
  // The variant compares the held type before the value, so replacing the integer 1 with true
  // counts as a change.
  if (it != values.end() && it->second == value && !writeFailing) return;
  values[key] = std::move(value);
  Write();
}

void SaveStore::Write() {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    nlohmann::json entry = nlohmann::json::object();
    // These type names must match the ones Parse tests for, and a new alternative in Value needs a
    // branch in both places.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t>) entry["int"] = v;
          else if constexpr (std::is_same_v<T, bool>) entry["bool"] = v;
          else if constexpr (std::is_same_v<T, float>) entry["float"] = v;
          else if constexpr (std::is_same_v<T, std::vector<int32_t>>) entry["ints"] = v;
          else entry["record"] = v;
        },
        value);
    out[key] = std::move(entry);
  }
  const nlohmann::json root = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(out)}};
  const std::string error = writer(file, root.dump(1));
  // An empty string from the writer means success.
  if (error.empty()) {
    if (writeFailing) log::Info(kCategory, "save file written again after earlier failures");
    writeFailing = false;
    return;
  }
  // Report the first failure of a run of them; the values stay in memory for the next change.
  if (!writeFailing) log::Error(kCategory, "cannot write the save file, progress is kept until the next try: {}", error);
  writeFailing = true;
}

}  // namespace engine

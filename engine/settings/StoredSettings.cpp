// StoredSettings: a typed map, its JSON file, and the end-of-frame saver.
#include "engine/settings/StoredSettings.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/core/AtomicFile.h"

namespace engine {
namespace {

using ordered_json = nlohmann::ordered_json;

// File layout: {"version": 1, "int": {...}, "float": {...}, "string": {...}}.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

std::mutex globalLock;  // guards global
std::unique_ptr<StoredSettings> global;

}  // namespace

// Load runs without valuesLock, since no other thread can know the object yet.
StoredSettings::StoredSettings(std::filesystem::path f) : file(std::move(f)) { Load(); }

StoredSettings& StoredSettings::Global() {
  std::lock_guard lock(globalLock);
  if (global == nullptr) global = std::make_unique<StoredSettings>(DataFolder() / "settings.json");
  return *global;
}

void StoredSettings::CloseGlobal() {
  std::lock_guard lock(globalLock);
  // Saved before the reset, because pending changes live only in memory.
  if (global != nullptr) global->Save();
  global.reset();
}

void StoredSettings::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    dirty = true;  // the first save creates the file
    return;
  }
  std::string text, error;
  std::string problem;
  if (!ReadTextFile(file, text, error)) {
    problem = error;
  } else {
    try {
      const auto doc = ordered_json::parse(text);
      if (!doc.is_object()) throw std::runtime_error("not a JSON object");
      // Filled apart from `values`, so a bad entry halfway through leaves the settings empty
      // rather than half loaded.
      std::map<std::string, Value> loaded;
      // Sections are read in file order; a key found in two of them keeps the later value and
      // type. An entry in an unknown section makes the whole file count as broken, while an empty
      // unknown section passes.
      for (const auto& [section, entries] : doc.items()) {
        if (section == "version") continue;
        if (!entries.is_object()) throw std::runtime_error("section '" + section + "' is not an object");
        for (const auto& [key, v] : entries.items()) {
          // Values beyond their type are the wrong type: cut down they would be some other value,
          // and a float read as infinity would be saved as null.
          if (section == kInt && IsInt32(v)) {
            loaded[key] = v.get<int32_t>();
          } else if (section == kFloat && IsFloat(v)) {
            loaded[key] = v.get<float>();
          } else if (section == kString && v.is_string()) {
            loaded[key] = v.get<std::string>();
          } else {
            throw std::runtime_error("entry '" + key + "' of section '" + section + "' has the wrong type");
          }
        }
      }
      // `dirty` stays false here, so a file that was read well is not rewritten until something
      // changes.
      values = std::move(loaded);
      return;
    } catch (const nlohmann::json::exception& e) {
      // The parser's own message quotes the text it read; settings may hold ids, so only the place is told.
      problem = "not valid JSON " + JsonFault(e);
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
  // Unreadable files and bad content both end up here. Moving the file first keeps its content
  // from being overwritten by the next save, which `dirty` makes write a fresh file.
  keptAside = KeepAside(file);
  dirty = true;
  if (keptAside.empty()) {
    log::Error("settings", "{} is broken ({}) and could not be moved aside; starting with empty settings",
               file.string(), problem);
  } else {
    log::Error("settings", "{} is broken ({}); kept it as {} and started with empty settings", file.string(),
               problem, keptAside.filename().string());
  }
}

int32_t StoredSettings::GetInt(const std::string& key, int32_t fallback) const {
  std::lock_guard lock(valuesLock);
  auto it = values.find(key);
  // Types are not converted: a key stored with SetFloat gives the fallback here, even when it
  // holds 2.0.
  if (it == values.end() || !std::holds_alternative<int32_t>(it->second)) return fallback;
  return std::get<int32_t>(it->second);
}

float StoredSettings::GetFloat(const std::string& key, float fallback) const {
  std::lock_guard lock(valuesLock);
  auto it = values.find(key);
  if (it == values.end() || !std::holds_alternative<float>(it->second)) return fallback;
  return std::get<float>(it->second);
}

std::string StoredSettings::GetString(const std::string& key, const std::string& fallback) const {
  std::lock_guard lock(valuesLock);
  auto it = values.find(key);
  if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
  return std::get<std::string>(it->second);
}

void StoredSettings::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(valuesLock);
  // Assigning to the variant also replaces a value of another type. Equal values are not detected,
  // so storing the same number again still leads to a write.
  values[key] = value;
  dirty = true;
}

void StoredSettings::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(valuesLock);
  values[key] = value;
  dirty = true;
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(valuesLock);
  values[key] = value;
  dirty = true;
}

bool StoredSettings::Has(const std::string& key) const {
  std::lock_guard lock(valuesLock);
  return values.count(key) > 0;
}

void StoredSettings::Delete(const std::string& key) {
  std::lock_guard lock(valuesLock);
  // Deleting a missing key changes nothing and must not cause a write.
  if (values.erase(key) > 0) dirty = true;
}

void StoredSettings::DeleteAll() {
  std::lock_guard lock(valuesLock);
  // Tested before clear(), after which the map would look empty in any case.
  if (!values.empty()) dirty = true;
  values.clear();
}

bool StoredSettings::HasUnsavedChanges() const {
  std::lock_guard lock(valuesLock);
  return dirty;
}

std::filesystem::path StoredSettings::KeptAside() const {
  std::lock_guard lock(valuesLock);
  return keptAside;
}

// Works in three steps: turn the values into text under the lock, write the file without it, then
// lock again to record the outcome. Other threads can read and set values while the disk is busy.
bool StoredSettings::Save() {
  std::string text;
  {
    std::lock_guard lock(valuesLock);
    if (!dirty) return true;
    ordered_json doc;
    doc["version"] = 1;
    // All three sections are written even when empty. The loop then sorts each value by its type:
    // SetInt("lives", 3) ends up as "int": {"lives": 3}.
    doc[kInt] = ordered_json::object();
    doc[kFloat] = ordered_json::object();
    doc[kString] = ordered_json::object();
    for (const auto& [key, v] : values) {
      if (const auto* i = std::get_if<int32_t>(&v)) {
        doc[kInt][key] = *i;
      } else if (const auto* f = std::get_if<float>(&v)) {
        doc[kFloat][key] = *f;
      } else {
        doc[kString][key] = std::get<std::string>(v);
      }
    }
    // Text that is not UTF-8 cannot stand in JSON; such bytes are stored as U+FFFD.
    text = doc.dump(2, ' ', false, ordered_json::error_handler_t::replace);
    // Cleared before the write, not after: a value set while the file is being written marks the
    // settings dirty again and goes into the next save. Clearing it afterwards would lose that
    // change.
    dirty = false;
  }
  const std::string error = WriteFileAtomically(file, text);
  const bool saved = error.empty();
  std::lock_guard lock(valuesLock);
  if (saved) {
    // A success ends the run of failures, so a later failure is logged again.
    saveFailing = false;
    return true;
  }
  // Reported once per run of failures, not on every retry.
  if (!saveFailing) log::Error("settings", "saving settings failed, the previous file is kept: {}", error);
  saveFailing = true;
  // The changes are not on disk, so they become pending again and the next save retries them.
  dirty = true;
  return false;
}

// Catches changes made after the last OnRender.
StoredSettingsSaver::~StoredSettingsSaver() { StoredSettings::Global().Save(); }

void StoredSettingsSaver::OnRender(World&) {
  StoredSettings& settings = StoredSettings::Global();
  // After a failed save the settings are still dirty, so the write is tried again every frame;
  // saveFailing keeps that from filling the log.
  if (settings.HasUnsavedChanges()) settings.Save();
}

}  // namespace engine

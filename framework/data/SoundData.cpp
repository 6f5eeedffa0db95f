// Reading, writing and loading the named-clip asset.
#include "framework/data/SoundData.h"

#include <set>

#include "engine/core/Log.h"
#include "framework/data/ManagerAsset.h"

namespace Lumo {

// Turns a JSON text into a list of named clips and back. Load fetches the text, FromText parses it
// and FromJson checks it entry by entry, so one bad entry rejects the whole asset. Find then scans
// the list in order and matches the name exactly.
std::optional<std::string> SoundData::Find(const std::string& name) const {
  for (const Clip& c : clips) {
    if (c.name == name) return c.clip;
  }
  return std::nullopt;
}

std::optional<SoundData> SoundData::FromJson(const nlohmann::json& j, std::string& error) {
  // Each contains comes before its lookup because operator[] on a const object must not be given
  // an absent key.
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array()) {
    error = "member clips is missing or not an array";
    return std::nullopt;
  }
  SoundData out;
  std::set<std::string> seen;
  for (size_t i = 0; i < j["clips"].size(); ++i) {
    const nlohmann::json& e = j["clips"][i];
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("clip") ||
        !e["clip"].is_string()) {
      error = "clips[" + std::to_string(i) + "] needs string members name and clip";
      return std::nullopt;
    }
    Clip c{e["name"].get<std::string>(), e["clip"].get<std::string>()};
    // insert reports false in second when the name is already there, so a repeat is refused
    // instead of being hidden behind the first match in Find.
    if (!seen.insert(c.name).second) {
      error = "clip name " + c.name + " appears twice";
      return std::nullopt;
    }
    out.clips.push_back(std::move(c));
  }
  return out;
}

// Keeps the list order; an empty list gives {"clips": []}, which FromJson accepts.
nlohmann::json SoundData::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Clip& c : clips) list.push_back({{"name", c.name}, {"clip", c.clip}});
  return {{"clips", list}};
}

std::optional<SoundData> SoundData::FromText(const std::string& text, std::string& error) {
  // With exceptions switched off, a parse failure comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  return FromJson(j, error);
}

engine::Task<std::optional<SoundData>> SoundData::Load(std::string key) {
  // key is passed as a copy because the log line after the wait still needs it.
  engine::Task<std::optional<std::string>> load = ManagerAsset::LoadTextAsync(key);
  std::optional<std::string> text = co_await load;
  if (!text) co_return std::nullopt;
  std::string error;
  std::optional<SoundData> out = FromText(*text, error);
  if (!out) engine::log::Error("data", "sound data {} is broken: {}", key, error);
  co_return out;
}

}  // namespace Lumo

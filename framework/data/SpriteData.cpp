// Reading, writing and loading the named sprite-array asset.
#include "framework/data/SpriteData.h"

#include <set>

#include "engine/core/Log.h"
#include "framework/data/ManagerAsset.h"

namespace Lumo {

// Maps names to ordered lists of sprite keys, read from JSON text and written back. Load awaits
// the text and passes it through FromText to FromJson, which returns a complete result or none.
// Find hands out a pointer into the object itself, valid only while that entry stays in place;
// null means an unknown name, while a known name may still give an empty list.
const std::vector<std::string>* SpriteData::Find(const std::string& name) const {
  for (const Array& a : arrays) {
    if (a.name == name) return &a.sprites;
  }
  return nullptr;
}

std::optional<SpriteData> SpriteData::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object() || !j.contains("arrays") || !j["arrays"].is_array()) {
    error = "member arrays is missing or not an array";
    return std::nullopt;
  }
  SpriteData out;
  std::set<std::string> seen;
  for (size_t i = 0; i < j["arrays"].size(); ++i) {
    const nlohmann::json& e = j["arrays"][i];
    // Built for each entry so that both messages below can point at it, such as arrays[2] for the
    // third.
    const std::string where = "arrays[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("sprites") ||
        !e["sprites"].is_array()) {
      error = where + " needs a string name and an array sprites";
      return std::nullopt;
    }
    Array a{e["name"].get<std::string>(), {}};
    // An empty list passes and repeated keys are kept, in file order; a single item that is not a
    // string rejects the whole asset.
    for (const nlohmann::json& s : e["sprites"]) {
      if (!s.is_string()) {
        error = where + ".sprites holds something that is not a string";
        return std::nullopt;
      }
      a.sprites.push_back(s.get<std::string>());
    }
    // Checked after the sprites, so an entry with both faults is reported for its bad sprite.
    if (!seen.insert(a.name).second) {
      error = "sprite array name " + a.name + " appears twice";
      return std::nullopt;
    }
    out.arrays.push_back(std::move(a));
  }
  return out;
}

nlohmann::json SpriteData::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Array& a : arrays) list.push_back({{"name", a.name}, {"sprites", a.sprites}});
  return {{"arrays", list}};
}

std::optional<SpriteData> SpriteData::FromText(const std::string& text, std::string& error) {
  // The false argument makes bad text yield a discarded value instead of an exception.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  return FromJson(j, error);
}

engine::Task<std::optional<SpriteData>> SpriteData::Load(std::string key) {
  engine::Task<std::optional<std::string>> load = ManagerAsset::LoadTextAsync(key);
  std::optional<std::string> text = co_await load;
  // Without text there is nothing to parse, so the error line below is only for text that arrived
  // but was refused.
  if (!text) co_return std::nullopt;
  std::string error;
  std::optional<SpriteData> out = FromText(*text, error);
  if (!out) engine::log::Error("data", "sprite data {} is broken: {}", key, error);
  co_return out;
}

}  // namespace Lumo

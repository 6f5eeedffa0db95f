// A catalogue asset of named sprite arrays (frames of an animation, variants of an icon): a
// JSON text asset mapping a name to sprite content keys, loaded by its key through the asset
// manager.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"

namespace Lumo {

struct SpriteData {
  struct Array {
    std::string name;
    /// Content keys of the sprites, in order.
    std::vector<std::string> sprites;
    bool operator==(const Array&) const = default;
  };
  std::vector<Array> arrays;
  bool operator==(const SpriteData&) const = default;

  /// The sprites of `name`, or nothing.
  const std::vector<std::string>* Find(const std::string& name) const;

  /// {"arrays": [{"name": "...", "sprites": ["...", ...]}]}; nothing with `error` set when a
  /// member is missing, of the wrong type, or a name repeats.
  static std::optional<SpriteData> FromJson(const nlohmann::json& j, std::string& error);
  /// The same from the asset's text; `error` says "not JSON" when it does not parse.
  static std::optional<SpriteData> FromText(const std::string& text, std::string& error);
  nlohmann::json ToJson() const;
  /// The asset of `key`, or nothing when it is missing or broken (the reason is logged).
  static engine::Task<std::optional<SpriteData>> Load(std::string key);
};

}  // namespace Lumo

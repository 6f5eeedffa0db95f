// A catalogue asset of named sound clips: a JSON text asset that maps a name to a clip's
// content key, loaded by its own key through the asset manager.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"

namespace Lumo {

struct SoundData {
  struct Clip {
    std::string name;
    /// Content key of the clip.
    std::string clip;
    bool operator==(const Clip&) const = default;
  };
  std::vector<Clip> clips;
  bool operator==(const SoundData&) const = default;

  /// The clip key of `name`, or nothing.
  std::optional<std::string> Find(const std::string& name) const;

  /// {"clips": [{"name": "...", "clip": "..."}]}; nothing with `error` set when a member is
  /// missing, of the wrong type, or a name repeats.
  static std::optional<SoundData> FromJson(const nlohmann::json& j, std::string& error);
  /// The same from the asset's text; `error` says "not JSON" when it does not parse.
  static std::optional<SoundData> FromText(const std::string& text, std::string& error);
  nlohmann::json ToJson() const;
  /// The asset of `key`, or nothing when it is missing or broken (the reason is logged).
  static engine::Task<std::optional<SoundData>> Load(std::string key);
};

}  // namespace Lumo

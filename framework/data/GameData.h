// The small record kept as JSON text under "gamedata" in the engine's key-value settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Lumo {

struct GameData {
  int32_t coin = 0;
  int32_t diamond = 0;
  bool hasHandLeft = false;
  bool hasHandRight = false;
  engine::Vec3 checkPointPos{0, 0, 0};

  /// {"coin":…,"diamond":…,"hasHandLeft":…,"hasHandRight":…,"checkPointPos":{"x":…,"y":…,"z":…}},
  /// members in that order.
  std::string ToJson() const;
  /// Members that are absent keep their defaults; a text that does not parse, or a member of the
  /// wrong type, gives nothing with `error` set.
  static std::optional<GameData> FromJson(const std::string& text, std::string& error);

  bool operator==(const GameData&) const = default;
};

}  // namespace Lumo

// The stored checkpoint record: which checkpoint the player reached, where to place them again
// and which way they face there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Lumo {

struct CheckPointData {
  /// The checkpoint's number along the level; higher is further.
  int32_t ID = 0;
  engine::Vec3 Position{0, 0, 0};
  /// Euler angles in degrees.
  engine::Vec3 Direction{0, 0, 0};

  /// The level's last checkpoint; stored IDs are 0 (the start) to this.
  static constexpr int32_t kLastID = 9;

  /// What a fresh install starts from: ID 0 at (0, 1, -4), facing (0, 0, 0).
  static CheckPointData Default() { return CheckPointData{0, {0, 1, -4}, {0, 0, 0}}; }

  /// {"ID": n, "Position": {"x", "y", "z"}, "Direction": {"x", "y", "z"}}
  nlohmann::json ToJson() const;
  /// The record, or nothing with `error` set when a member is missing or of the wrong type.
  static std::optional<CheckPointData> FromJson(const nlohmann::json& j, std::string& error);

  bool operator==(const CheckPointData&) const = default;
};

}  // namespace Lumo

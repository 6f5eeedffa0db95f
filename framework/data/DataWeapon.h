// One row of the "DataWeapon" table: a weapon's base numbers and its attack kind's motion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/DataTable.h"

namespace Lumo {

struct DataWeapon : DataTable<DataWeapon> {
  static constexpr const char* kTypeName = "DataWeapon";

  int32_t ID = 0;
  std::string Name;
  std::string Desc;
  int32_t Type = 0;
  int32_t Rarity = 0;
  int32_t AttackDamage = 0;
  /// Chance of a critical hit in percent.
  int32_t CritRate = 0;
  float CritDamage = 0;
  /// Seconds between attacks.
  float AttackTime = 0;
  float AttackRange = 0;
  int32_t AttackSound = 0;
  /// Motion of the attack kind: speed first, then (for tosses) the hop height per second.
  std::vector<float> MoveValue;
  /// Area radii of the attack kind.
  std::vector<float> AoE;
  /// How many units one hit test may return.
  int32_t MaxTarget = 0;
  std::vector<int32_t> eID;
  std::vector<float> eValue;
  float HeatRate = 0;
  float CoolRate = 0;
  int32_t MaxHeat = 0;

  void Read(const nlohmann::json& j);
  void Write(nlohmann::json& j) const;
};

}  // namespace Lumo

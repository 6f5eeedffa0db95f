// One row of the "DataUnit" table: a unit's base numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/DataTable.h"

namespace Lumo {

struct DataUnit : DataTable<DataUnit> {
  static constexpr const char* kTypeName = "DataUnit";

  int32_t ID = 0;
  std::string Name;
  std::string Desc;
  int32_t Type = 0;
  int32_t Rarity = 0;
  int32_t HP = 0;
  /// Carried by the table; the unit's stats start from their own defaults instead.
  float ATK = 0;
  float DEF = 0;
  float MoveSpeed = 0;
  float KnockbackRES = 0;
  float StunRES = 0;
  std::vector<int32_t> Weapon;
  std::vector<int32_t> SkillID;
  std::vector<float> SkillValue;
  int32_t UnlockType = 0;
  int32_t UnlockValue = 0;
  std::vector<int32_t> From;
  bool Active = false;

  void Read(const nlohmann::json& j);
  void Write(nlohmann::json& j) const;
};

}  // namespace Lumo

// One row of the "DataSkill" table.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/DataTable.h"

namespace Lumo {

// Holds one skill row and, through its base, shares one static list of loaded rows with the other
// DataSkill objects. The base loads the asset named by kTypeName and compares ID in its lookup, so
// both names must stay.
struct DataSkill : DataTable<DataSkill> {
  static constexpr const char* kTypeName = "DataSkill";

  int32_t ID = 0;
  int32_t Type = 0;
  float ReadyTime = 0;
  float CooldownTime = 0;
  float CastRange = 0;
  std::vector<float> Properties;
  std::vector<int32_t> eID;
  std::vector<float> eValue;

  void Read(const nlohmann::json& j);
  void Write(nlohmann::json& j) const;
};

}  // namespace Lumo

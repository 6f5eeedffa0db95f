// Reading and writing a skill row by its exact member names.
#include "framework/data/DataSkill.h"

namespace Lumo {

// Maps a skill row to and from a JSON object under the same key strings in both directions. A
// field added or renamed in one method must change in the other, or a written row would not read
// back whole.
void DataSkill::Read(const nlohmann::json& j) {
  ReadField(j, "ID", ID);
  ReadField(j, "Type", Type);
  ReadField(j, "ReadyTime", ReadyTime);
  ReadField(j, "CooldownTime", CooldownTime);
  ReadField(j, "CastRange", CastRange);
  ReadField(j, "Properties", Properties);
  ReadField(j, "eID", eID);
  ReadField(j, "eValue", eValue);
}

// Assigns key by key, so a null value becomes an object and members under other keys stay.
void DataSkill::Write(nlohmann::json& j) const {
  j["ID"] = json_detail::WriteValue(ID);
  j["Type"] = json_detail::WriteValue(Type);
  j["ReadyTime"] = json_detail::WriteValue(ReadyTime);
  j["CooldownTime"] = json_detail::WriteValue(CooldownTime);
  j["CastRange"] = json_detail::WriteValue(CastRange);
  j["Properties"] = json_detail::WriteValue(Properties);
  j["eID"] = json_detail::WriteValue(eID);
  j["eValue"] = json_detail::WriteValue(eValue);
}

}  // namespace Lumo

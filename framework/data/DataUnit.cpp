// Reading and writing a unit row by its exact member names.
#include "framework/data/DataUnit.h"

namespace Lumo {

// Copies one unit row between a JSON object and the struct. Read and Write use the same eighteen
// keys, so a key renamed in only one of them no longer survives a round trip. Read stops at the
// first member of the wrong type by throwing RecordError, with the members before it already
// assigned.
void DataUnit::Read(const nlohmann::json& j) {
  ReadField(j, "ID", ID);
  ReadField(j, "Name", Name);
  ReadField(j, "Desc", Desc);
  ReadField(j, "Type", Type);
  ReadField(j, "Rarity", Rarity);
  ReadField(j, "HP", HP);
  ReadField(j, "ATK", ATK);
  ReadField(j, "DEF", DEF);
  ReadField(j, "MoveSpeed", MoveSpeed);
  ReadField(j, "KnockbackRES", KnockbackRES);
  ReadField(j, "StunRES", StunRES);
  // A list is replaced only after all its items convert; a bad second item throws "Weapon: item 1:
  // expected a whole number (32-bit)".
  ReadField(j, "Weapon", Weapon);
  ReadField(j, "SkillID", SkillID);
  ReadField(j, "SkillValue", SkillValue);
  ReadField(j, "UnlockType", UnlockType);
  ReadField(j, "UnlockValue", UnlockValue);
  ReadField(j, "From", From);
  ReadField(j, "Active", Active);
}

// Keys are sorted by nlohmann::json, so dumped text starts with "ATK", not "ID".
void DataUnit::Write(nlohmann::json& j) const {
  j["ID"] = json_detail::WriteValue(ID);
  j["Name"] = json_detail::WriteValue(Name);
  j["Desc"] = json_detail::WriteValue(Desc);
  j["Type"] = json_detail::WriteValue(Type);
  j["Rarity"] = json_detail::WriteValue(Rarity);
  j["HP"] = json_detail::WriteValue(HP);
  j["ATK"] = json_detail::WriteValue(ATK);
  j["DEF"] = json_detail::WriteValue(DEF);
  j["MoveSpeed"] = json_detail::WriteValue(MoveSpeed);
  j["KnockbackRES"] = json_detail::WriteValue(KnockbackRES);
  j["StunRES"] = json_detail::WriteValue(StunRES);
  j["Weapon"] = json_detail::WriteValue(Weapon);
  j["SkillID"] = json_detail::WriteValue(SkillID);
  j["SkillValue"] = json_detail::WriteValue(SkillValue);
  j["UnlockType"] = json_detail::WriteValue(UnlockType);
  j["UnlockValue"] = json_detail::WriteValue(UnlockValue);
  j["From"] = json_detail::WriteValue(From);
  j["Active"] = json_detail::WriteValue(Active);
}

}  // namespace Lumo

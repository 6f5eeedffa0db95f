// Reading and writing a weapon row by its exact member names.
#include "framework/data/DataWeapon.h"

namespace Lumo {

// Copies one weapon row between a JSON object and the struct. Read and Write share nineteen keys,
// which must stay identical for a written row to read back whole. A key missing from the object
// leaves its member as it was, while a wrong type throws RecordError and ends the read there.
void DataWeapon::Read(const nlohmann::json& j) {
  ReadField(j, "ID", ID);
  ReadField(j, "Name", Name);
  ReadField(j, "Desc", Desc);
  ReadField(j, "Type", Type);
  ReadField(j, "Rarity", Rarity);
  ReadField(j, "AttackDamage", AttackDamage);
  // Read as an integer, so 15 is accepted but 15.0 is rejected, because the parser keeps it as a
  // floating-point number.
  ReadField(j, "CritRate", CritRate);
  ReadField(j, "CritDamage", CritDamage);
  ReadField(j, "AttackTime", AttackTime);
  ReadField(j, "AttackRange", AttackRange);
  ReadField(j, "AttackSound", AttackSound);
  // Item order is preserved, which matters because the position decides what a value means.
  ReadField(j, "MoveValue", MoveValue);
  ReadField(j, "AoE", AoE);
  ReadField(j, "MaxTarget", MaxTarget);
  ReadField(j, "eID", eID);
  ReadField(j, "eValue", eValue);
  ReadField(j, "HeatRate", HeatRate);
  ReadField(j, "CoolRate", CoolRate);
  ReadField(j, "MaxHeat", MaxHeat);
}

// WriteValue turns an empty vector into [], so list keys are present even without items.
void DataWeapon::Write(nlohmann::json& j) const {
  j["ID"] = json_detail::WriteValue(ID);
  j["Name"] = json_detail::WriteValue(Name);
  j["Desc"] = json_detail::WriteValue(Desc);
  j["Type"] = json_detail::WriteValue(Type);
  j["Rarity"] = json_detail::WriteValue(Rarity);
  j["AttackDamage"] = json_detail::WriteValue(AttackDamage);
  j["CritRate"] = json_detail::WriteValue(CritRate);
  j["CritDamage"] = json_detail::WriteValue(CritDamage);
  j["AttackTime"] = json_detail::WriteValue(AttackTime);
  j["AttackRange"] = json_detail::WriteValue(AttackRange);
  j["AttackSound"] = json_detail::WriteValue(AttackSound);
  j["MoveValue"] = json_detail::WriteValue(MoveValue);
  j["AoE"] = json_detail::WriteValue(AoE);
  j["MaxTarget"] = json_detail::WriteValue(MaxTarget);
  j["eID"] = json_detail::WriteValue(eID);
  j["eValue"] = json_detail::WriteValue(eValue);
  j["HeatRate"] = json_detail::WriteValue(HeatRate);
  j["CoolRate"] = json_detail::WriteValue(CoolRate);
  j["MaxHeat"] = json_detail::WriteValue(MaxHeat);
}

}  // namespace Lumo

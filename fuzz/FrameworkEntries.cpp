// Fuzz entries for the framework's readers: the three data tables through their JSON list
// wrapper, the "gamedata" record, and the sound and sprite catalogues.
#include <string>
#include <vector>

#include "framework/data/DataSkill.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/GameData.h"
#include "framework/data/JsonHelper.h"
#include "framework/data/SoundData.h"
#include "framework/data/SpriteData.h"
#include "fuzz/FuzzEntries.h"

namespace vexa_fuzz {
namespace {

// A table that loads must write back to a list that loads the same rows.
template <class Row>
void DataTableText(std::string_view bytes) {
  auto rows = Lumo::JsonHelper::GetJsonList<Row>(bytes);
  if (!rows) return;
  const std::string written = Lumo::JsonHelper::ListToJson(*rows);
  auto again = Lumo::JsonHelper::GetJsonList<Row>(written);
  Expect(again.has_value() && again->size() == rows->size(), "a table written back does not read again: " + written);
}

void GameDataRecord(std::string_view bytes) {
  std::string error;
  auto record = Lumo::GameData::FromJson(std::string(bytes), error);
  if (!record) return Expect(!error.empty(), "refused without a message");
  // The record is saved and read back at every start: what was read must survive that.
  const std::string saved = record->ToJson();
  auto again = Lumo::GameData::FromJson(saved, error);
  Expect(again.has_value() && *again == *record, "the record does not survive a save: " + saved);
}

template <class Catalogue>
void CatalogueText(std::string_view bytes) {
  std::string error;
  auto read = Catalogue::FromText(std::string(bytes), error);
  if (!read) return Expect(!error.empty(), "refused without a message");
  auto again = Catalogue::FromJson(read->ToJson(), error);
  Expect(again.has_value() && *again == *read, "the catalogue does not survive writing it back");
}

}  // namespace

std::vector<FuzzEntry> FrameworkEntries() {
  return {
      {"data_unit", DataTableText<Lumo::DataUnit>},
      {"data_weapon", DataTableText<Lumo::DataWeapon>},
      {"data_skill", DataTableText<Lumo::DataSkill>},
      {"game_data", GameDataRecord},
      {"sound_data", CatalogueText<Lumo::SoundData>},
      {"sprite_data", CatalogueText<Lumo::SpriteData>},
  };
}

}  // namespace vexa_fuzz

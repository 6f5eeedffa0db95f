// DataUseInGame: load and save the GameData record.
#include "framework/data/DataUseInGame.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/StoredSettings.h"

namespace Lumo {

// Holds one static GameData record and mirrors it to a text setting. Changes load the record if
// needed, edit it and save at once, and losing focus saves again. Because the record is static, it
// outlives the component that loaded it.
engine::StoredSettings& DataUseInGame::Settings() {
  return settingsOverride != nullptr ? *settingsOverride : engine::StoredSettings::Global();
}

void DataUseInGame::OnCreate() {
  DataUseInGame* older = instance.Get();
  if (older != nullptr && older != this) GetWorld().Destroy(&older->GetNode());
  instance = this;
}

void DataUseInGame::OnDestroyed() {
  // A replaced component may be destroyed after the newer one has registered, and must not clear
  // the newer one's handle.
  if (instance.Get() == this) instance.Reset();
}

void DataUseInGame::OnFocus(bool focused) {
  if (!focused) SaveData();
}

void DataUseInGame::LoadData() {
  engine::StoredSettings& settings = Settings();
  const std::string text = settings.GetString(kKey, "");
  if (text.empty()) {
    gameData = GameData{};
    return;
  }
  std::string error;
  gameData = GameData::FromJson(text, error);
  if (!gameData) {
    engine::log::Error("save", "stored '{}' is unreadable ({}); starting from a fresh record, the text is kept as '{}'",
                       kKey, error, kBadKey);
    // Copied now because the next SaveData overwrites the text under kKey.
    settings.SetString(kBadKey, text);
    settings.Save();
    gameData = GameData{};
  }
}

void DataUseInGame::SaveData() {
  // Focus can be lost before any load; the stored text then stays untouched.
  if (!gameData) return;
  engine::StoredSettings& settings = Settings();
  settings.SetString(kKey, gameData->ToJson());
  settings.Save();
}

void DataUseInGame::EnsureLoaded() {
  if (!gameData) LoadData();
}

void DataUseInGame::MinusCoin(int32_t coinData) {
  EnsureLoaded();
  gameData->coin -= coinData;
  SaveData();
}

void DataUseInGame::SaveCheckPoint(const engine::Vec3& v) {
  EnsureLoaded();
  gameData->checkPointPos = v;
  SaveData();
}

}  // namespace Lumo

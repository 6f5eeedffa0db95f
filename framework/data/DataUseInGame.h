// The scene component that keeps the GameData record in the engine's key-value settings.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/data/GameData.h"

namespace engine {
class StoredSettings;
}

namespace Lumo {

/// Main thread only. One live instance: a newer one destroys the older one's object.
class DataUseInGame : public engine::Component {
 public:
  static constexpr const char* kKey = "gamedata";
  /// Where a "gamedata" text that does not parse is kept before a save replaces it.
  static constexpr const char* kBadKey = "gamedata.unreadable";

  static DataUseInGame* Instance() { return instance.Get(); }
  /// The loaded record; nothing until LoadData (or a change) loads it.
  static inline std::optional<GameData> gameData;
  /// The settings to keep the record in; null (the default) means the game's global settings.
  static void UseSettings(engine::StoredSettings* settings) { settingsOverride = settings; }

  /// Reads "gamedata": absent or empty gives a fresh record, and so does a text that does not
  /// parse (reported, and kept under kBadKey).
  void LoadData();
  /// Writes the loaded record as JSON under "gamedata"; with no record loaded it writes nothing.
  void SaveData();
  void MinusCoin(int32_t coinData);
  void SaveCheckPoint(const engine::Vec3& v);

  void OnCreate() override;
  void OnDestroyed() override;
  void OnFocus(bool focused) override;

 private:
  static engine::StoredSettings& Settings();
  void EnsureLoaded();

  static inline engine::Handle<DataUseInGame> instance;
  static inline engine::StoredSettings* settingsOverride = nullptr;
};

}  // namespace Lumo

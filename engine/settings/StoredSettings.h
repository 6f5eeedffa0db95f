// The engine's stored key-value settings: int, float and string values under string keys, kept
// in one JSON file in the data folder and written atomically.
//
// A missing file gives empty settings. A broken one gives empty settings too, is moved aside
// under a new name and reported once; the game goes on. A failed save keeps the previous file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "engine/core/System.h"

namespace engine {

class World;

class StoredSettings {
 public:
  /// Reads `file` now (missing or broken: empty).
  explicit StoredSettings(std::filesystem::path file);
  /// The settings of the game: DataFolder()/settings.json, opened on first use.
  static StoredSettings& Global();
  /// Closes Global() (saving it first) so the next Global() reopens it, e.g. after SetDataFolder.
  static void CloseGlobal();

  // Any thread. A key holds one type; setting another type replaces it. Getting a key that is
  // missing or of another type gives `fallback`.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool Has(const std::string& key) const;
  void Delete(const std::string& key);
  void DeleteAll();

  /// Writes the file if anything changed since the last save (or the file does not exist yet).
  /// False when the write failed; the previous file stays as it was and the changes stay pending.
  bool Save();
  bool HasUnsavedChanges() const;
  const std::filesystem::path& File() const { return file; }
  /// Where a broken file was moved at load, or "".
  std::filesystem::path KeptAside() const;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void Load();

  const std::filesystem::path file;
  mutable std::mutex valuesLock;  // guards values, dirty, saveFailing, keptAside
  std::map<std::string, Value> values;
  bool dirty = false;
  bool saveFailing = false;
  std::filesystem::path keptAside;
};

/// Saves the global stored settings at the end of every frame in which they changed, and once
/// more when the world goes away. Enable with world.GetSystem<StoredSettingsSaver>().
class StoredSettingsSaver : public System {
 public:
  explicit StoredSettingsSaver(World&) {}
  ~StoredSettingsSaver() override;
  int Order() const override { return 1000; }
  void OnRender(World&) override;
};

}  // namespace engine

// The player's stored settings and progress (switches, sensitivity, hands, checkpoint, skins,
// blind box, first-use flags), each loaded on first use and written at once on every change,
// plus a few flags that live only for the current run.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/savedata/SaveStore.h"
#include "framework/data/CheckPointData.h"

namespace Lumo {

/// Main thread only.
class GlobalData {
 public:
  /// The save store of the game (the app opens it in the data folder). Attaching a store starts
  /// a run: every in-memory copy and run-only flag goes back to its start value. Without a store
  /// every value reads as its default and changes last only for the run.
  static void UseStore(std::shared_ptr<engine::SaveStore> store);
  static engine::SaveStore* Store() { return store.get(); }

  static bool Sound();
  static void SetSound(bool value);
  static bool Music();
  static void SetMusic(bool value);

  // Stored, but read back from memory only: false at the start of every run.
  static bool IsRate() { return isRate; }
  static void SetIsRate(bool value);
  static bool FirstOpenDoor() { return firstOpenDoor; }
  static void SetFirstOpenDoor(bool value);
  static bool FirstScan() { return firstScan; }
  static void SetFirstScan(bool value);

  // Read from the store on every call.
  static bool FirstShield();
  static void SetFirstShield(bool value);
  static bool FirstShoes();
  static void SetFirstShoes(bool value);

  /// How far the player has come with the grab hands; setting only ever raises it.
  static int32_t StatusHand();
  static void SetStatusHand(int32_t value);

  /// The last checkpoint reached; a record replaces it only when its ID is greater.
  static const CheckPointData& CheckPoint();
  static void SetCheckPoint(const CheckPointData& value);
  /// Stores `value` as the checkpoint at once, whatever its ID (the development cheat panel).
  /// The running scene keeps the copy it was placed by; the next scene change takes this one.
  static void WriteCheckPoint(const CheckPointData& value);
  /// Before every scene change: a checkpoint written with WriteCheckPoint becomes the copy.
  static void OnSceneChange();

  /// How many skins the game has: ids 0..kSkins-1, one model, icon and preview each.
  static constexpr int32_t kSkins = 16;
  static int32_t SkinSelected();
  static void SetSkinSelected(int32_t value);
  static float Sensitivity();
  static void SetSensitivity(float value);
  static int32_t BlindBoxStatus();
  static void SetBlindBoxStatus(int32_t value);

  /// Owned skin ids; a fresh install owns skin 0.
  static const std::vector<int32_t>& ListSkin();
  /// Adds an id not owned yet and stores the list; an owned id changes nothing.
  static void AddSkin(int32_t value);

  /// Starts the progress over: hands, checkpoint, blind box and owned skins. Switches,
  /// sensitivity, the selected skin and the first-use flags stay.
  static void Reset();

  // Run-only values, never stored.
  /// When the current game scene started (set by the game interface).
  static inline std::chrono::system_clock::time_point lastTime{};
  /// A panel or tutorial covers the game: the player stands still.
  static inline bool isShowPopUp = false;
  static inline bool Vibra = true;
  /// The movement tutorial is still to be shown this run.
  static inline bool MoveTut = true;

 private:
  /// True with a store; without one, says once that nothing is kept.
  static bool Writable();
  static void StoreInt(const char* key, int32_t value);
  static void StoreBool(const char* key, bool value);

  static inline std::shared_ptr<engine::SaveStore> store;
  static inline bool warnedNoStore = false;

  static inline std::optional<int32_t> sound;
  static inline std::optional<int32_t> music;
  static inline bool isRate = false;
  static inline bool firstOpenDoor = false;
  static inline bool firstScan = false;
  static inline bool firstShield = false;
  static inline bool firstShoes = false;
  static inline std::optional<int32_t> statusHand;
  static inline std::optional<CheckPointData> checkPoint;
  /// Written directly and waiting for the next scene change.
  static inline std::optional<CheckPointData> writtenCheckPoint;
  static inline std::optional<int32_t> skinSelected;
  static inline std::optional<std::vector<int32_t>> listSkin;
  static inline std::optional<float> sensitivity;
  static inline std::optional<int32_t> blindBoxStatus;
};

}  // namespace Lumo

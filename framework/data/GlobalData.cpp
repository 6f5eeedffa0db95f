// Stored player state: lazy copies over the save store, with the only-forward rules of the
// checkpoint and the hand status.
#include "framework/data/GlobalData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Lumo {
namespace {

// Serves player state from memory copies backed by an optional save store. The optional copies are
// filled from the store, or from a default, at first read and answer from memory afterwards.
// Setters change the copy first and then write through if Writable finds a store, so the game runs
// on without one. Hand status and checkpoint setters compare with the current value and ignore
// anything not higher, while WriteCheckPoint and Reset can go back.
constexpr const char* kSound = "SOUND";
constexpr const char* kMusic = "MUSIC";
constexpr const char* kIsRate = "ISRATE";
constexpr const char* kOpenDoor = "OPENDOOR";
constexpr const char* kScanDoor = "SCANDOOR";
constexpr const char* kFirstShield = "FIRSTSHIELD";
constexpr const char* kFirstShoes = "FIRSTSHOES";
constexpr const char* kStatusHand = "STATUS_HAND";
constexpr const char* kCheckPoint = "CHECK_POINT";
constexpr const char* kSkinSelected = "SKIN_SELECTED";
constexpr const char* kListSkin = "LIST_SKIN";
constexpr const char* kSensitivity = "SENSITIVITY";
constexpr const char* kBlindBox = "BLIND_BOX";

}  // namespace

// Every copy belongs to the previous store, so all are dropped here. Progress made without a store
// is not carried into the new one. A null store is accepted, and the warning may then appear once
// more.
void GlobalData::UseStore(std::shared_ptr<engine::SaveStore> next) {
  store = std::move(next);
  warnedNoStore = false;
  sound.reset();
  music.reset();
  isRate = firstOpenDoor = firstScan = firstShield = firstShoes = false;
  statusHand.reset();
  checkPoint.reset();
  writtenCheckPoint.reset();
  skinSelected.reset();
  listSkin.reset();
  sensitivity.reset();
  blindBoxStatus.reset();
  lastTime = {};
  isShowPopUp = false;
  Vibra = true;
  MoveTut = true;
}

bool GlobalData::Writable() {
  if (store) return true;
  if (!warnedNoStore) {
    warnedNoStore = true;
    engine::log::Warn("save", "no save store is open; progress lasts only for this run");
  }
  return false;
}

void GlobalData::StoreInt(const char* key, int32_t value) {
  if (Writable()) store->SetInt(key, value);
}

void GlobalData::StoreBool(const char* key, bool value) {
  if (Writable()) store->SetBool(key, value);
}

bool GlobalData::Sound() {
  if (!sound) sound = store ? store->GetInt(kSound, 1) : 1;
  // Only a stored 1 means on; any other number reads as off.
  return *sound == 1;
}

void GlobalData::SetSound(bool value) {
  sound = value ? 1 : 0;
  StoreInt(kSound, *sound);
}

bool GlobalData::Music() {
  if (!music) music = store ? store->GetInt(kMusic, 1) : 1;
  return *music == 1;
}

void GlobalData::SetMusic(bool value) {
  music = value ? 1 : 0;
  StoreInt(kMusic, *music);
}

void GlobalData::SetIsRate(bool value) {
  isRate = value;
  StoreBool(kIsRate, value);
}

void GlobalData::SetFirstOpenDoor(bool value) {
  firstOpenDoor = value;
  StoreBool(kOpenDoor, value);
}

void GlobalData::SetFirstScan(bool value) {
  firstScan = value;
  StoreBool(kScanDoor, value);
}

bool GlobalData::FirstShield() {
  // Unlike the optional copies, this flag is read again on each call while a store is open; the
  // member alone answers when there is none.
  if (store) firstShield = store->GetBool(kFirstShield, false);
  return firstShield;
}

void GlobalData::SetFirstShield(bool value) {
  firstShield = value;
  StoreBool(kFirstShield, value);
}

bool GlobalData::FirstShoes() {
  if (store) firstShoes = store->GetBool(kFirstShoes, false);
  return firstShoes;
}

void GlobalData::SetFirstShoes(bool value) {
  firstShoes = value;
  StoreBool(kFirstShoes, value);
}

int32_t GlobalData::StatusHand() {
  if (!statusHand) statusHand = store ? store->GetInt(kStatusHand, 0) : 0;
  return *statusHand;
}

void GlobalData::SetStatusHand(int32_t value) {
  // Going through the getter loads the stored value before comparing. With 2 stored, setting 1 as
  // the first call of a run changes nothing.
  if (value <= StatusHand()) return;
  statusHand = value;
  StoreInt(kStatusHand, value);
}

const CheckPointData& GlobalData::CheckPoint() {
  if (checkPoint) return *checkPoint;
  // The default goes in first, so an absent or unreadable record still leaves something to return.
  // The result is kept, so the record is read and any complaint logged once per load.
  checkPoint = CheckPointData::Default();
  if (store && store->Has(kCheckPoint)) {
    std::string error;
    if (auto read = CheckPointData::FromJson(store->GetRecord(kCheckPoint, {}), error)) {
      checkPoint = *read;
      // An ID the level does not have (an edited or foreign save) counts as the nearest one: below
      // the start is the start, beyond the last checkpoint is the last one, where it was stored.
      if (read->ID < 0) {
        checkPoint = CheckPointData::Default();
      } else if (read->ID > CheckPointData::kLastID) {
        checkPoint->ID = CheckPointData::kLastID;
      }
      // The correction is made in memory only. A stored ID of 12 counts as 9 here, and
      // SetCheckPoint then ignores another 9.
      if (checkPoint->ID != read->ID) {
        engine::log::Warn("save", "stored checkpoint {} is not in the level (0 to {}); taken as checkpoint {}", read->ID,
                          CheckPointData::kLastID, checkPoint->ID);
      }
    } else {
      engine::log::Error("save", "stored checkpoint is unreadable ({}); starting from the first checkpoint", error);
    }
  }
  return *checkPoint;
}

void GlobalData::SetCheckPoint(const CheckPointData& value) {
  // An equal ID is refused too, even with a different position or direction.
  if (value.ID <= CheckPoint().ID) return;
  checkPoint = value;
  if (Writable()) store->SetRecord(kCheckPoint, value.ToJson());
}

// Saves at once without comparing IDs, but leaves a loaded copy alone until OnSceneChange. With 3
// loaded, writing 1 stores 1 while CheckPoint still answers 3 for the rest of the scene.
void GlobalData::WriteCheckPoint(const CheckPointData& value) {
  writtenCheckPoint = value;
  if (Writable()) store->SetRecord(kCheckPoint, value.ToJson());
}

void GlobalData::OnSceneChange() {
  if (!writtenCheckPoint) return;
  checkPoint = *writtenCheckPoint;
  writtenCheckPoint.reset();
}

int32_t GlobalData::SkinSelected() {
  if (!skinSelected) skinSelected = store ? store->GetInt(kSkinSelected, 0) : 0;
  return *skinSelected;
}

void GlobalData::SetSkinSelected(int32_t value) {
  if (value == SkinSelected()) return;
  skinSelected = value;
  StoreInt(kSkinSelected, value);
}

float GlobalData::Sensitivity() {
  if (!sensitivity) sensitivity = store ? store->GetFloat(kSensitivity, 0.5f) : 0.5f;
  return *sensitivity;
}

void GlobalData::SetSensitivity(float value) {
  // NaN equals nothing, itself included, so the equality test below would not stop it.
  if (!std::isfinite(value)) {
    engine::log::Error("data", "sensitivity must be a finite number; kept at {}", Sensitivity());
    return;
  }
  if (value == Sensitivity()) return;
  sensitivity = value;
  if (Writable()) store->SetFloat(kSensitivity, value);
}

int32_t GlobalData::BlindBoxStatus() {
  if (!blindBoxStatus) blindBoxStatus = store ? store->GetInt(kBlindBox, 0) : 0;
  return *blindBoxStatus;
}

void GlobalData::SetBlindBoxStatus(int32_t value) {
  // Only an unchanged value is skipped, so this status can also go down.
  if (value == BlindBoxStatus()) return;
  blindBoxStatus = value;
  StoreInt(kBlindBox, value);
}

const std::vector<int32_t>& GlobalData::ListSkin() {
  if (!listSkin) listSkin = store ? store->GetIntList(kListSkin, {0}) : std::vector<int32_t>{0};
  return *listSkin;
}

void GlobalData::AddSkin(int32_t value) {
  // This call also fills listSkin, which the push_back below relies on.
  const auto& owned = ListSkin();
  if (std::find(owned.begin(), owned.end(), value) != owned.end()) return;
  listSkin->push_back(value);
  if (Writable()) store->SetIntList(kListSkin, *listSkin);
}

// Puts hand status, checkpoint, blind box and skin list back to their defaults. Settings such as
// sound and sensitivity stay.
void GlobalData::Reset() {
  if (Writable()) {
    store->SetInt(kStatusHand, 0);
    store->SetRecord(kCheckPoint, CheckPointData::Default().ToJson());
    store->SetInt(kBlindBox, 0);
    store->SetIntList(kListSkin, {0});
  }
  // Dropped copies are read again on next use and find the defaults just stored, or the same
  // defaults when no store is open. Clearing the pending written checkpoint keeps the next scene
  // change from bringing it back.
  checkPoint.reset();
  writtenCheckPoint.reset();
  statusHand.reset();
  blindBoxStatus.reset();
  listSkin = std::vector<int32_t>{0};
}

}  // namespace Lumo

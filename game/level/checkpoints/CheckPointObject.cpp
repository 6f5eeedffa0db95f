// CheckPointObject: removal at the start, reaching it, and its reports.
#include "game/level/checkpoints/CheckPointObject.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "norvo/analytics/NLevelLog.h"
#include "tracking/TrackingManager.h"

namespace engine {

// Works on a copy of `out` and assigns it back only when the whole object has parsed, so a failed
// read leaves the caller's record untouched. Members missing from the JSON keep the values `out`
// came in with: {"ID": 3} changes the ID alone. An empty string means success.
std::string FieldCodec<Lumo::CheckPointData>::Read(const nlohmann::json& j, Lumo::CheckPointData& out, FieldContext& ctx) {
  if (!j.is_object()) return "expected {\"ID\": n, \"Direction\": [x, y, z]}";
  Lumo::CheckPointData read = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string err;
    if (it.key() == "ID") {
      err = FieldCodec<int32_t>::Read(it.value(), read.ID, ctx);
    } else if (it.key() == "Position") {
      err = FieldCodec<Vec3>::Read(it.value(), read.Position, ctx);
    } else if (it.key() == "Direction") {
      err = FieldCodec<Vec3>::Read(it.value(), read.Direction, ctx);
    } else {
      // A misspelt name is refused rather than skipped, otherwise the member would quietly keep
      // its old value.
      err = "unknown member (ID, Position, Direction)";
    }
    if (!err.empty()) return it.key() + ": " + err;
  }
  out = read;
  return {};
}

// Uses the same three member names that Read accepts, so a written record can be read back.
nlohmann::json FieldCodec<Lumo::CheckPointData>::Write(const Lumo::CheckPointData& v, FieldContext& ctx) {
  return {{"ID", v.ID}, {"Position", FieldCodec<Vec3>::Write(v.Position, ctx)}, {"Direction", FieldCodec<Vec3>::Write(v.Direction, ctx)}};
}

}  // namespace engine

namespace Lumo {

std::chrono::milliseconds CheckPointObject::PlayTime() {
  // A default-constructed time point stands for "never set"; without this test the span would be
  // counted from the clock's epoch.
  if (GlobalData::lastTime == std::chrono::system_clock::time_point{}) return std::chrono::milliseconds(0);
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(clock() - GlobalData::lastTime);
  // The system clock can be set back while the game runs, which would give a negative span; it is
  // reported as 0.
  return span.count() < 0 ? std::chrono::milliseconds(0) : span;
}

void CheckPointObject::OnStart() {
  // Everything up to the stored checkpoint goes, the stored one included: with 3 stored, 1 to 3
  // are switched off and 4 stays.
  if (GlobalData::CheckPoint().ID >= checkPointData.ID) GetNode().SetActive(false);
}

void CheckPointObject::OnTriggerBegin(engine::Collider& other) {
  if (volume.Enter(other)) Reach();
}

void CheckPointObject::OnTriggerEnd(engine::Collider& other) { volume.Exit(other); }

void CheckPointObject::Reach() {
  // The ID test keeps progress from going backwards: with 5 stored, walking into 4 changes
  // nothing. `isCheck` covers a second entry during the 0.5 s in which the node is still active.
  if (isCheck || GlobalData::CheckPoint().ID >= checkPointData.ID) return;
  // Must come before SetCheckPoint, because the position from the scene file is optional and may
  // not match the node.
  checkPointData.Position = GetNode().Position();
  GlobalData::SetCheckPoint(checkPointData);
  const int32_t id = checkPointData.ID;
  engine::log::Info("level", "checkpoint {} reached", id);

  if (ManagerSound* sound = ManagerSound::Instance.Get(); sound != nullptr && !sound->aCheckPoint.empty()) {
    ManagerSound::PlaySound(sound->aCheckPoint);
  }
  isCheck = true;
  if (engine::ParticleSystem* aura = psAura.Get()) aura->Stop();
  if (engine::ParticleSystem* burst = psAuraAfter.Get()) {
    burst->GetNode().SetActive(true);
    burst->Play();
  }
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHECK_POINT);
  // The blind-box panel (BlindBoxPanel) opens on the event and stops the player itself, and
  // only when it does open; set here, the flag would stay with no panel to clear it.

  if (!timers) timers = std::make_unique<ManagerTimer>();
  // The timer callback holds a handle instead of `this`, so it does nothing if the checkpoint no
  // longer exists when it fires.
  engine::Handle<CheckPointObject> self(this);
  timers->Set(kDelay, kRemoveAfter, [self] {
    if (CheckPointObject* cp = self.Get()) cp->GetNode().SetActive(false);
  });

  // This log counts levels from 0, so checkpoint 1 is sent as level 0, while TrackingManager below
  // gets the ID unchanged.
  norvo::NLevelLog(id - 1, "default", norvo::LevelStatus::Start, PlayTime()).Send();
  if (isShowRateUs && !GlobalData::IsRate()) ManagerEvent::RaiseEvent(EventCMD::EVENT_SHOW_RATE_US);
  TrackingManager::instance().LogLevelStart(id);
}

std::string CheckPointsInLevelOrder(const std::vector<engine::Handle<CheckPointObject>>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const CheckPointObject* cp = list[i].Get();
    if (cp == nullptr) return "item " + std::to_string(i) + " names no checkpoint";
    if (i == 0) continue;
    // Needs no null test: the previous pass of the loop returned if that item was unset.
    const CheckPointObject* before = list[i - 1].Get();
    // Equal IDs are refused as well as falling ones: 1, 3, 3 fails at item 2. An empty list
    // passes.
    if (cp->checkPointData.ID <= before->checkPointData.ID) {
      return "item " + std::to_string(i) + " (checkpoint " + std::to_string(cp->checkPointData.ID) +
             ") comes after checkpoint " + std::to_string(before->checkPointData.ID) + ": list them in level order";
    }
  }
  return {};
}

}  // namespace Lumo

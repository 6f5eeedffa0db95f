// A checkpoint volume: passed ones go when the scene starts; the player walking in for the first
// time stores it, plays its sound and burst, tells the bus, goes 0.5 s later and reports the level
// start.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/data/CheckPointData.h"
#include "framework/timer/ManagerTimer.h"
#include "game/player/PlayerVolume.h"

namespace engine {
/// The record in scene files: {"ID": n, "Position": [x, y, z], "Direction": [x, y, z]}, each member
/// optional (Position is overwritten with the checkpoint's own position when it is stored).
template <>
struct FieldCodec<Lumo::CheckPointData> {
  static std::string Read(const nlohmann::json& j, Lumo::CheckPointData& out, FieldContext& ctx);
  static nlohmann::json Write(const Lumo::CheckPointData& v, FieldContext& ctx);
};
}  // namespace engine

namespace Lumo {

class CheckPointObject : public engine::Component {
 public:
  /// Timer key of the removal after the checkpoint is reached.
  static constexpr const char* kDelay = "Delay";
  static constexpr double kRemoveAfter = 0.5;
  /// Where "now" comes from for the level log's duration (tests set it).
  static inline std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };

  /// This checkpoint has fired in this scene.
  bool isCheck = false;
  /// Its record: ID and Direction from the scene; Position set when it is stored.
  CheckPointData checkPointData;
  /// Idle glow, stopped when reached; burst played when reached.
  engine::Handle<engine::ParticleSystem> psAura;
  engine::Handle<engine::ParticleSystem> psAuraAfter;
  /// Reaching it may open the rating prompt.
  bool isShowRateUs = false;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  /// The player has walked in.
  void Reach();

  /// Whole seconds from GlobalData::lastTime to now; 0 when it was never set or lies ahead.
  static std::chrono::milliseconds PlayTime();

 private:
  PlayerVolume volume;
  std::unique_ptr<ManagerTimer> timers;
};

/// "" when every listed checkpoint is set and their ids rise along the list, else what is wrong
/// (for the panels' lists, which must run in level order).
std::string CheckPointsInLevelOrder(const std::vector<engine::Handle<CheckPointObject>>& list);

}  // namespace Lumo

// A roamer: a unit driven by its tree (BotAI) that wanders between points with BotMove, can be
// caught by the enemies (one hit kills it), and is switched on by its BotAreaDistance.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "game/bots/BotName.h"
#include "game/unit/Unit.h"

namespace Lumo {

class UnitBot : public Unit {
 public:
  /// Points within this of the roamer are preferred.
  static constexpr float kNear = 8;
  static constexpr const char* kDeadTimer = "dead";

  // Scene fields.
  /// The points it roams between.
  std::vector<engine::Handle<engine::Node>> listPos;
  /// How near targetPos counts as arrived (horizontally).
  float distanceStop = 0.5f;
  engine::Handle<engine::TextLabel> txtName;

  /// The point it heads for.
  engine::Handle<engine::Node> Target;
  /// The destination actually set; none before the first.
  std::optional<engine::Vec3> targetPos;
  /// Points visited in this cycle.
  std::vector<engine::Handle<engine::Node>> listPosArrived;
  /// The last measured distance to targetPos.
  float distance = 0;
  BotName name;

  /// The next point to roam to (and it becomes Target); null when every point is visited.
  engine::Node* GetPosNextMove();
  /// No target, or within distanceStop of targetPos, height aside.
  bool HasReachedDestination();

  engine::Task<bool> Init(int32_t id) override;
  void OnCreate() override;
  void OnDead() override;

 private:
  bool Visited(const engine::Node* n) const;
};

}  // namespace Lumo

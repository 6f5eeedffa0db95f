// A patrolling enemy: it turns to its heading (reversed on the way back) over 0.25 s, walks to
// the end of its leg in `durationPatrol` seconds, and turns round, for ever; an attack pauses it.
#pragma once

#include "engine/core/Object.h"
#include "game/unit/Unit.h"

namespace Lumo {

class EnemyPatrol : public Unit {
 public:
  static constexpr float TurnTime = 0.25f;

  // Scene fields.
  /// The two ends of the patrol, in the world.
  engine::Vec3 from{0.0f};
  engine::Vec3 to{0.0f};
  /// Seconds per leg.
  float durationPatrol = 3;
  /// A unit for the scene to name; the patrol does not use it.
  engine::Handle<Lumo::Unit> Target;

  /// The local Euler angles when the patrol became active: its heading towards `to`.
  engine::Vec3 localRotation{0.0f};
  /// Heading back to `from`.
  bool isReverse = false;

  /// Starts the leg in hand from where the enemy stands: the turn, then the walk.
  void Patrol();
  /// Stops the turn and the leg in progress.
  void StopPatrol();
  /// Takes the leg up again from where the enemy stands (a full leg's time).
  void ResumePatrol() { Patrol(); }
  bool IsPatrolling() const { return phase != Phase::Stopped; }

  void OnActivate() override;
  void OnFrame() override;

 private:
  enum class Phase { Stopped, Turn, Walk };
  Phase phase = Phase::Stopped;
  float elapsed = 0;
  engine::Vec3 turnFrom{0.0f};
  engine::Vec3 turnTo{0.0f};
  engine::Vec3 walkFrom{0.0f};
};

}  // namespace Lumo

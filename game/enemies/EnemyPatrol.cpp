// EnemyPatrol: the turn, the leg and the turn round.
#include "game/enemies/EnemyPatrol.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "framework/util/Ez.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

void EnemyPatrol::OnActivate() {
  localRotation = GetNode().LocalEulerAngles();
  Patrol();
}

void EnemyPatrol::Patrol() {
  phase = Phase::Turn;
  elapsed = 0;
  // The angles are blended as numbers, so a turn may go the long way round.
  turnFrom = GetNode().LocalEulerAngles();
  turnTo = localRotation + engine::Vec3(0.0f, isReverse ? 180.0f : 0.0f, 0.0f);
  if (UnitAnimation* anim = UnitAnim()) anim->SetMoving(true);
}

void EnemyPatrol::StopPatrol() {
  phase = Phase::Stopped;
  if (UnitAnimation* anim = UnitAnim()) anim->SetMoving(false);
}

void EnemyPatrol::OnFrame() {
  if (phase == Phase::Stopped) return;
  elapsed += Ez::TimeMod();
  // A frame that ends one phase carries its remaining time into the next.
  for (;;) {
    if (phase == Phase::Turn) {
      const float t = std::min(1.0f, elapsed / TurnTime);
      GetNode().SetLocalEulerAngles(turnFrom + (turnTo - turnFrom) * t);
      if (t < 1.0f) return;
      elapsed -= TurnTime;
      phase = Phase::Walk;
      walkFrom = Position();
      continue;
    }
    const engine::Vec3 end = isReverse ? from : to;
    const float t = std::min(1.0f, elapsed / durationPatrol);
    GetNode().SetPosition(walkFrom + (end - walkFrom) * t);
    if (t < 1.0f) return;
    const float left = elapsed - durationPatrol;
    isReverse = !isReverse;
    Patrol();
    elapsed = left;
  }
}

}  // namespace Lumo

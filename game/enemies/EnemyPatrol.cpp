// EnemyPatrol: the turn, the leg and the turn round.
#include "game/enemies/EnemyPatrol.h"

#include <algorithm>

#include "engine/anim/Animator.h"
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
  SetAnimMoving(true);
}

void EnemyPatrol::StopPatrol() {
  phase = Phase::Stopped;
  SetAnimMoving(false);
}

void EnemyPatrol::OnFrame() {
  if (phase == Phase::Stopped) return;
  elapsed += Ez::TimeMod();
  if (phase == Phase::Turn) {
    const float t = std::min(1.0f, elapsed / TurnTime);
    GetNode().SetLocalEulerAngles(turnFrom + (turnTo - turnFrom) * t);
    if (t < 1.0f) return;
    phase = Phase::Walk;
    elapsed = 0;
    walkFrom = Position();
    return;
  }
  const engine::Vec3 end = isReverse ? from : to;
  const float t = durationPatrol > 0 ? std::min(1.0f, elapsed / durationPatrol) : 1.0f;
  GetNode().SetPosition(walkFrom + (end - walkFrom) * t);
  if (t < 1.0f) return;
  isReverse = !isReverse;
  Patrol();
}

void EnemyPatrol::SetAnimMoving(bool value) {
  UnitAnimation* anim = UnitAnim();
  if (engine::Animator* a = anim != nullptr ? anim->Anim() : nullptr) a->SetBool(UnitAnimation::HashMove(), value);
}

}  // namespace Lumo

// AttackHoming: the aim at start, the turn and the arrival.
#include "game/combat/AttackHoming.h"

#include <algorithm>

#include "framework/util/Ez.h"
#include "game/unit/Unit.h"

namespace Lumo {

// Steers an attack after its target's body and hits its area on arrival. OnInitialized aims it
// along the request; then each frame Move refreshes vTarget and vMove while the target lives,
// blends tempMove towards vMove and steps along it. Once the target is dead or gone, the flight
// goes on to the last vTarget.
void AttackHoming::ResetMotion() {
  AttackProjectile::ResetMotion();
  vTarget = engine::Vec3(0.0f);
  tempMove = engine::Vec3(0.0f);
  isTargetDead = false;
}

void AttackHoming::OnInitialized() {
  AttackProjectile::OnInitialized();
  const Lumo::DataEventAttack& e = attackInfo.dataEventAttack;
  vTarget = e.To;
  // With a target or without, the attack sets off along its request's direction.
  vMove = tempMove = Normalised(e.To - e.From);
  if (Unit* t = e.Target.Get()) vTarget = t->Body()->Position();
  isTargetDead = false;
}

void AttackHoming::OnFrame() {
  CalculateTrajectory();
  Move();
  CheckLife();
}

void AttackHoming::Move() {
  if (timerLife <= 0) return;
  const float dt = Ez::TimeMod();
  Unit* t = attackInfo.dataEventAttack.Target.Get();
  if (!isTargetDead && t != nullptr && t->Stats != nullptr && t->Stats->HP() > 0) {
    vTarget = t->Body()->Position();
    vMove = Normalised(vTarget - Position());
  } else {
    // Latched until the next start, so a unit that regains HP is not followed again.
    isTargetDead = true;
  }
  // The share of the turn made this frame: 1000 * 0.016 = 16 clamps to 1, so tempMove takes over
  // vMove at once.
  const float turn = std::clamp(currentRotationSpeed * dt, 0.0f, 1.0f);
  tempMove = tempMove + (vMove - tempMove) * turn;
  if (engine::Node* v = nVisual.Get()) Ez::RotateToZ(v, Position() + tempMove, 0, 1000);
  const float step = currentSpeed * dt;
  // Tested before the step, so a long frame lands on vTarget instead of flying past it.
  if (glm::length(vTarget - Position()) <= step) {
    GetNode().SetPosition(vTarget);
    // The hits may end this object's life, so the handle is asked before Hide touches it.
    engine::Handle<Attack> alive(this);
    DealDamage();
    if (alive.Get() != nullptr) Hide();
    return;
  }
  GetNode().SetPosition(Position() + Normalised(tempMove) * step);
}

}  // namespace Lumo

// AttackMove: the straight travel, the hit on arrival and the end.
#include "game/combat/AttackMove.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace Lumo {

// Carries the attack to its aim point with a linear tween and hits its area there. The tween does
// the moving, so OnFrame only runs the clocks and the life check.
void AttackMove::OnInitialized() {
  AttackProjectile::OnInitialized();
  if (timerLife <= 0) return;
  const Lumo::DataEventAttack& e = attackInfo.dataEventAttack;
  // Distance over speed: 10 units at a MoveValue[0] of 5 take 2 seconds.
  const float duration = glm::length(e.To - e.From) / attackInfo.baseData.MoveValue[0];
  engine::Handle<AttackMove> self(this);
  travel = engine::tween::Move(GetNode(), e.To, duration);
  travel.SetEase(engine::Ease::Linear).OnComplete([self] {
    AttackMove* a = self.Get();
    if (a == nullptr || !a->GetNode().ActiveSelf()) return;
    engine::Handle<Attack> alive(a);
    a->DealDamage();
    if (alive.Get() != nullptr) a->Hide();
  });
}

void AttackMove::OnFrame() {
  CalculateTrajectory();
  CheckLife();
}

void AttackMove::Hide() {
  // When life ends before arrival, a running tween would keep moving the object while its
  // explosion plays.
  travel.Kill();
  if (engine::Node* v = nVisual.Get()) v->SetActive(false);
  if (!PlayExplosion()) GetNode().SetActive(false);
  timerLife = -1;
}

}  // namespace Lumo

// AttackToss: the throw and the landing.
#include "game/combat/AttackToss.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace Lumo {

// Throws the attack to its aim point by tween and hits its area on landing. Landing does not hide
// it; the life check in OnFrame does that later. Two MoveValue entries are needed, one for speed
// and one for the hop.
const char* AttackToss::MissingField() const {
  if (attackInfo.baseData.MoveValue.size() < 2) return "MoveValue";
  return AttackProjectile::MissingField();
}

void AttackToss::OnInitialized() {
  AttackProjectile::OnInitialized();
  const Lumo::DataEventAttack& e = attackInfo.dataEventAttack;
  const auto& move = attackInfo.baseData.MoveValue;
  const float duration = glm::length(e.To - e.From) / move[0];
  arcs = duration >= kArcFrom;
  engine::Handle<AttackToss> self(this);
  // The hop grows with flight time: 6 units at speed 4 take 1.5 s, and a MoveValue[1] of 2 then
  // passes 3.
  flight = arcs ? engine::tween::Jump(GetNode(), e.To, duration * move[1], 1, duration)
                : engine::tween::Move(GetNode(), e.To, duration);
  flight.SetEase(engine::Ease::Linear).OnComplete([self] {
    AttackToss* a = self.Get();
    if (a != nullptr && a->GetNode().ActiveSelf()) a->DealDamage();
  });
}

void AttackToss::OnFrame() { CheckLife(); }

}  // namespace Lumo

// CombatDemoChase: the target's position, less part of the reach, as a Move TO.
#include "game/combat/CombatDemoChase.h"

#include "game/combat/UnitAttackAuto.h"

namespace Lumo {

bool CombatDemoChase::OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& /*e*/) {
  if (signal != UnitSignal::MoveToTarget || u == nullptr) return false;
  auto* attack = u->GetComponent<UnitAttackAuto>();
  Lumo::Unit* target = attack != nullptr ? attack->Target.Get() : nullptr;
  if (target == nullptr) return true;
  engine::Vec3 to = target->Position();
  engine::Vec3 back = u->Position() - to;
  back.y = 0;
  const float keep = attack->MaxAttackRange() * reachShare;
  if (glm::length(back) > keep) to += Normalised(back) * keep;
  to.y = u->Position().y;
  SignalMove move;
  move.MoveType = MoveType::TO;
  move.MoveTarget = to;
  u->OnSignal(UnitSignal::Move, move);
  return true;
}

}  // namespace Lumo

// AttackTarget: the direct hit, or a reported drop without a target.
#include "game/combat/AttackTarget.h"

#include "engine/core/Log.h"
#include "game/unit/Unit.h"

namespace Lumo {

void AttackTarget::OnInitialized() {
  Unit* target = attackInfo.dataEventAttack.Target.Get();
  if (target == nullptr) {
    engine::log::Error("combat", "attack {} on '{}' needs a target and the request has none; nothing is hit",
                       attackInfo.dataEventAttack.ID, GetNode().Path());
    Hide();
    return;
  }
  Attack* self = this;
  engine::Handle<Attack> alive(this);
  target->OnSignal(UnitSignal::GetHit, self);
  if (alive.Get() == nullptr) return;
  GetNode().SetActive(true);
  Hide();
}

}  // namespace Lumo

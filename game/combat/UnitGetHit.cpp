// UnitGetHit: the damage formula, knockback and death.
#include "game/combat/UnitGetHit.h"

#include <algorithm>

#include "framework/data/IDs.h"
#include "game/combat/Attack.h"

namespace Lumo {

// Turns a GetHit signal into lost HP, knockback and possibly death. OnHit computes the damage from
// the attack's request and the unit's defence, reports it through actOnHit, then applies the
// effects, and calls OnDead once HP is at or below 0. OnDead stops the movement, reports the death
// and only then lets PlayAnimDead remove the unit.
bool UnitGetHit::OnSignal(Lumo::Unit* /*u*/, UnitSignal signal, const SignalArg& e) {
  if (signal != UnitSignal::GetHit) return false;
  // The signal must hold exactly an Attack*. Any other content gives null, which OnHit ignores,
  // yet the signal still counts as handled.
  Attack* const* attack = std::any_cast<Attack*>(&e);
  OnHit(attack != nullptr ? *attack : nullptr);
  return true;
}

void UnitGetHit::OnHit(Attack* attack) {
  Lumo::Unit* u = Unit();
  if (u == nullptr || u->Stats == nullptr || attack == nullptr) return;
  UnitStats& stats = *u->Stats;
  if (stats.HP() <= 0 || stats.GOD_MODE) return;
  const DataEventAttack& request = attack->attackInfo.dataEventAttack;
  const int32_t raw = request.Damage ? request.Damage() : 0;
  // In 32-bit floats, each product truncated towards zero.
  gotDamage = static_cast<int32_t>((1.0f - stats.DEF()) * static_cast<float>(raw));
  // Truncating twice matters: raw 10 with DEF 0.25 gives 7.5, cut to 7, and a multiplier of 2
  // makes 14, where a single cut at the end would give 15.
  gotDamage = static_cast<int32_t>(request.CritDamage * static_cast<float>(gotDamage));
  // A defence above 1 (a stacked buff) blocks the hit; it never turns into healing.
  gotDamage = std::max<int32_t>(gotDamage, 0);
  const float before = stats.HP();
  stats.SetHP(before - static_cast<float>(gotDamage));
  // Read back from the stats, so the callback and the death check use the value SetHP actually
  // left.
  const float after = stats.HP();
  engine::Handle<UnitGetHit> self(this);
  if (actOnHit) actOnHit(*this, *attack, gotDamage, before, after);
  // The callback may destroy this component; the handle tells, before any member is touched again.
  if (self.Get() == nullptr) return;
  ActiveEffect(attack);
  if (after <= 0) OnDead(attack);
}

void UnitGetHit::ActiveEffect(Attack* attack) {
  Lumo::Unit* u = Unit();
  engine::Rigidbody* body = u != nullptr ? u->Rigidbody() : nullptr;
  if (body == nullptr || attack == nullptr) return;
  const DataWeapon& data = attack->attackInfo.baseData;
  for (size_t j = 0; j < data.eID.size(); ++j) {
    // IDs and values are paired by index, so an effect without a value is passed over.
    if (data.eID[j] != IDs::EFFECT_KNOCKBACK || j >= data.eValue.size()) continue;
    // A resistance of 0.25 turns a value of 8 into 6; a resistance of 1 cancels the push.
    const float strength = (1.0f - u->Stats->KnockbackRES()) * data.eValue[j];
    body->AddForce(attack->attackInfo.dMove * strength, engine::ForceMode::Impulse);
  }
}

void UnitGetHit::OnDead(Attack* /*attack*/) {
  Lumo::Unit* u = Unit();
  if (u == nullptr) return;
  SignalMove stop;
  stop.MoveType = MoveType::STOP;
  u->OnSignal(UnitSignal::Move, stop);
  if (actOnDead) actOnDead(*this);
  PlayAnimDead();
}

void UnitGetHit::PlayAnimDead() {
  if (Lumo::Unit* u = Unit()) u->GetNode().SetActive(false);
}

}  // namespace Lumo

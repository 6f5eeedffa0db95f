// Takes the GetHit signal: damage after defence and critical multiplier, knockback, and death.
#pragma once

#include <functional>

#include "game/unit/UnitProperty.h"

namespace Lumo {

class Attack;

class UnitGetHit : public UnitProperty {
 public:
  /// The last damage taken.
  int32_t gotDamage = 0;

  /// Called after each hit that counted: the attack, the damage and the HP before and after (demos, reports).
  std::function<void(UnitGetHit&, const Attack& attack, int32_t damage, float hpBefore, float hpAfter)> actOnHit;
  /// Called when the unit dies, before it goes.
  std::function<void(UnitGetHit&)> actOnDead;

  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
  /// Ignored at 0 HP or in god mode; otherwise damage, effects and, at 0 HP, death.
  virtual void OnHit(Attack* attack);
  /// Knockback along the attack's direction, less the unit's resistance.
  virtual void ActiveEffect(Attack* attack);
  /// Stops the unit and plays its death.
  virtual void OnDead(Attack* attack);
  /// Here the unit's object goes at once; the player plays a death instead.
  virtual void PlayAnimDead();
  void SetDead() { OnDead(nullptr); }
};

}  // namespace Lumo

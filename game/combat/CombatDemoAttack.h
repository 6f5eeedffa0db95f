// The combat demo's attack: as the automatic one, but each weapon aims at the target it found,
// and the unit turns to face it.
#pragma once

#include "game/combat/UnitAttackAuto.h"

namespace Lumo {

class CombatDemoAttack : public UnitAttackAuto {
 protected:
  void AimWeapon(Weapon& w) override;
};

}  // namespace Lumo

// A weapon's live numbers, built from its DataWeapon row as modifiable values.
#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/MODableValue.h"

namespace Lumo {

/// Main thread only.
class WeaponStats {
 public:
  WeaponStats() = default;
  WeaponStats(const WeaponStats&) = delete;
  WeaponStats& operator=(const WeaponStats&) = delete;

  /// Loads the weapon's row: true when ready, false (with an error line) without a row of that id.
  engine::Task<bool> Init(int32_t id);

  float AttackDamage() const { return attackDamage.Value(); }
  float AttackRange() const { return attackRange.Value(); }
  /// Seconds between attacks: 1 / attacks per second, so +100 % attacks per second halves it.
  float AttackTime() const { return 1.0f / attackPerSecond.Value(); }

  DataWeapon baseData;
  MODableValue attackDamage;
  MODableValue attackRange;
  MODableValue attackPerSecond;
};

}  // namespace Lumo

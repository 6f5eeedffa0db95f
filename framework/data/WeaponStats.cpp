// WeaponStats: building the values from the table row.
#include "framework/data/WeaponStats.h"

#include "engine/core/Log.h"

namespace Lumo {

// Loads a weapon's DataWeapon row and resets its modifiable values to it, which drops earlier
// modifiers; without a row it returns false and leaves everything as it was.
engine::Task<bool> WeaponStats::Init(int32_t id) {
  engine::Task<std::optional<DataWeapon>> load = DataWeapon::GetData(id);
  std::optional<DataWeapon> row = co_await load;
  if (!row) {
    engine::log::Error("data", "no DataWeapon row with ID {}; the weapon cannot start", id);
    co_return false;
  }
  baseData = std::move(*row);
  attackDamage.Reset(static_cast<float>(baseData.AttackDamage));
  attackRange.Reset(baseData.AttackRange);
  // Stored as a rate so that modifiers act on speed: 0.5 seconds gives 2 per second, +100 % makes
  // that 4, and AttackTime() returns 0.25.
  attackPerSecond.Reset(1.0f / baseData.AttackTime);
  co_return true;
}

}  // namespace Lumo

// UnitStats: building the values from the table row, and the HP clamp.
#include "framework/data/UnitStats.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Lumo {

// Builds a unit's live values from its DataUnit row and keeps its HP within the maximum. Init
// resets each value, which drops earlier modifiers, and returns false before touching anything
// when the row is missing.
engine::Task<bool> UnitStats::Init(int32_t id) {
  engine::Task<std::optional<DataUnit>> load = DataUnit::GetData(id);
  std::optional<DataUnit> row = co_await load;
  if (!row) {
    engine::log::Error("data", "no DataUnit row with ID {}; the unit cannot start", id);
    co_return false;
  }
  baseData = std::move(*row);
  mMaxHP.Reset(static_cast<float>(baseData.HP));
  atk.Reset(1);
  def.Reset(0);
  mSpeed.Reset(baseData.MoveSpeed);
  mKnockbackRES.Reset(baseData.KnockbackRES);
  mStunRES.Reset(baseData.StunRES);
  // Must follow mMaxHP.Reset, because MaxHP() reads the value computed there.
  mHP = MaxHP();
  co_return true;
}

// Limits the result without changing mHP: with 100 stored and a maximum lowered to 60 it returns
// 60, and 100 again once the maximum is back.
float UnitStats::HP() const { return std::min(mHP, MaxHP()); }

// The inner max keeps the upper bound at 0 or more, since std::clamp requires low <= high.
void UnitStats::SetHP(float value) { mHP = std::clamp(value, 0.0f, std::max(0.0f, MaxHP())); }

}  // namespace Lumo

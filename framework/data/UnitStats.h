// A unit's live numbers, built from its DataUnit row as modifiable values.
#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "framework/data/DataUnit.h"
#include "framework/data/MODableValue.h"

namespace Lumo {

/// Main thread only.
class UnitStats {
 public:
  UnitStats() = default;
  UnitStats(const UnitStats&) = delete;
  UnitStats& operator=(const UnitStats&) = delete;

  /// Loads the unit's row and builds every value from it: true when ready, false (with an error
  /// line) when the table has no row of that id.
  engine::Task<bool> Init(int32_t id);

  /// Never more than MaxHP, also after the maximum dropped below the stored HP.
  float HP() const;
  /// Clamped to 0 ... MaxHP.
  void SetHP(float value);
  float MaxHP() const { return mMaxHP.Value(); }
  float HpF() const { return HP() / MaxHP(); }
  float ATK() const { return atk.Value(); }
  float DEF() const { return def.Value(); }
  float Speed() const { return mSpeed.Value(); }
  float KnockbackRES() const { return mKnockbackRES.Value(); }
  float StunRES() const { return mStunRES.Value(); }

  DataUnit baseData;
  float mHP = 0;
  MODableValue mMaxHP;
  MODableValue atk{1};
  MODableValue def{0};
  MODableValue mSpeed;
  MODableValue mKnockbackRES;
  MODableValue mStunRES;
  /// A busy or stunned unit is not active.
  bool IsBusy = false;
  bool IsDisable = false;
  /// Hits are ignored while set.
  bool GOD_MODE = false;
};

}  // namespace Lumo

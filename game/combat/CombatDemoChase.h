// The combat demo's closing in: MoveToTarget becomes a Move TO a point short of the target, by
// the reach of the unit's longest weapon.
#pragma once

#include "game/unit/UnitProperty.h"

namespace Lumo {

class CombatDemoChase : public UnitProperty {
 public:
  /// The part of the longest reach to stop short by.
  float reachShare = 0.6f;

  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
};

}  // namespace Lumo

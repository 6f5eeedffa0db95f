// Takes the Idle signal so that no later property sees it.
#pragma once

#include "game/unit/UnitProperty.h"

namespace Lumo {

class UnitIdle : public UnitProperty {
 public:
  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
};

}  // namespace Lumo

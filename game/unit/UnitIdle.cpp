// UnitIdle: the end of the line for Idle.
#include "game/unit/UnitIdle.h"

namespace Lumo {

bool UnitIdle::OnSignal(Lumo::Unit* /*u*/, UnitSignal signal, const SignalArg& /*e*/) {
  return signal == UnitSignal::Idle;
}

}  // namespace Lumo

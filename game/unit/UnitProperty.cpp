// UnitProperty: the shared switch-on and the default refusal of signals.
#include "game/unit/UnitProperty.h"

namespace Lumo {

Lumo::Unit* UnitProperty::Unit() {
  if (unit.Get() == nullptr) unit = GetComponent<Lumo::Unit>();
  return unit.Get();
}

void UnitProperty::OnCreate() { SetEnabled(false); }

void UnitProperty::Init() { SetEnabled(true); }

bool UnitProperty::OnSignal(Lumo::Unit* /*u*/, UnitSignal /*signal*/, const SignalArg& /*e*/) { return false; }

}  // namespace Lumo

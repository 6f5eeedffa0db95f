// Registers the combat components (and the unit components they build on) with their scene fields.
#pragma once

namespace Lumo {

void RegisterCombatComponents();

}  // namespace Lumo

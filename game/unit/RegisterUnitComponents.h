// Registers the unit components (and the engine components their scenes use) with their scene fields.
#pragma once

namespace Lumo {

void RegisterUnitComponents();

}  // namespace Lumo

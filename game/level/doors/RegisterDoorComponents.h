// Registers the doors with the component registry.
#pragma once

namespace Lumo {

void RegisterDoorComponents();

}  // namespace Lumo

// Registers the grab hands and what they act on with the component registry.
#pragma once

namespace Lumo {

void RegisterHandComponents();

}  // namespace Lumo

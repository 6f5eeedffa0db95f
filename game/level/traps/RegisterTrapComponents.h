// Registers the traps and hazards for scene files.
#pragma once

namespace Lumo {

/// Safe to call more than once.
void RegisterTrapComponents();

}  // namespace Lumo

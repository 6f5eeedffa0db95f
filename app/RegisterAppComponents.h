// Every component type the game's scene files may name, registered before the first scene loads.
#pragma once

namespace vexa {

/// One registration call per subsystem: the same calls the subsystems' own tests make.
void RegisterAppComponents();

}  // namespace vexa

// Registers the player's control components with the scene loader.
#pragma once

namespace Lumo {
void RegisterPlayerComponents();
}

// Registers the enemies' components with the scene loader.
#pragma once

namespace Lumo {
void RegisterEnemyComponents();
}

// Registers the walkers, the roamers, their areas and the name pool's spawner.
#pragma once

namespace Lumo {

void RegisterBotComponents();

}  // namespace Lumo

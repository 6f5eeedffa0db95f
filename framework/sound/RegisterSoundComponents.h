// Registers the sound manager for scenes.
#pragma once

namespace Lumo {

void RegisterSoundComponents();

}  // namespace Lumo

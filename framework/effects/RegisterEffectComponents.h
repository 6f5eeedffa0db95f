// Registers the effect, camera-fit, bone and tree-editing components for scenes.
#pragma once

namespace Lumo {

void RegisterEffectComponents();

}  // namespace Lumo

// Registers the framework's services for scenes: curtain, scene hand-over, surviving groups,
// interface scale, toasts, popups and sound.
#pragma once

namespace Lumo {

void RegisterServiceComponents();

}  // namespace Lumo

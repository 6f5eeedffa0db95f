// Registers the mini-games' component types and their scene fields (once).
#pragma once

namespace Lumo {

void RegisterMiniGameComponents();

}  // namespace Lumo

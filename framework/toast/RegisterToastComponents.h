// Registers the toast banner for scenes.
#pragma once

namespace Lumo {

void RegisterToastComponents();

}  // namespace Lumo

// Registers the popup manager and the base panel for scenes and templates.
#pragma once

namespace Lumo {

void RegisterPopupComponents();

}  // namespace Lumo

// Registers the buff offers' components for scenes and templates.
#pragma once

namespace Lumo {

void RegisterOfferComponents();

}  // namespace Lumo

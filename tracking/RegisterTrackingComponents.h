// Registers the tracking layer's scene components.
#pragma once

namespace Lumo {

void RegisterTrackingComponents();

}  // namespace Lumo

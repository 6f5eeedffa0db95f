// Registers the ad layer's scene components.
#pragma once

namespace Lumo {

void RegisterAdsComponents();

}  // namespace Lumo

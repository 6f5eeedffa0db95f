// The splash's component type for scene files.
#pragma once

namespace Lumo {

void RegisterSplashComponents();

}  // namespace Lumo

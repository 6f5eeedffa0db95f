// Registers the small utility components (ids, animators, followers) with the registry.
#pragma once

namespace Lumo {

/// Idempotent; RegisterFrameworkComponents calls it.
void RegisterUtilityComponents();

}  // namespace Lumo

// Registers the scene components of the framework's data library.
#pragma once

namespace Lumo {

/// Idempotent; call before building scenes that use them.
void RegisterDataComponents();

}  // namespace Lumo

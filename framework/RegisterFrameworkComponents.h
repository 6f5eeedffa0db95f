// Registers the framework's components with the engine's component registry.
#pragma once

namespace Lumo {

/// Idempotent; call before loading scenes that use framework components.
void RegisterFrameworkComponents();

}  // namespace Lumo

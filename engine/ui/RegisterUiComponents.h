// Makes the interface components known to scene files.
#pragma once

namespace engine {

/// Registers every interface component type with its scene fields; safe to call more than once.
void RegisterUiComponents();

}  // namespace engine

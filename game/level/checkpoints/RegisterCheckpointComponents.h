// Registers the checkpoints and the development panels for scene files.
#pragma once

namespace Lumo {

/// Safe to call more than once.
void RegisterCheckpointComponents();

}  // namespace Lumo

// ConveyorBelt: the texture offset.
#include "game/level/traps/ConveyorBelt.h"

#include "engine/core/World.h"

namespace Lumo {

// Computes the offset afresh from the game's time, so no per-frame error builds up: speed 0.5 at 3
// s gives -1.5.
void ConveyorBelt::OnFrame() {
  if (engine::Material* m = mat.Get()) {
    m->textureOffset = {0.0f, static_cast<float>(-static_cast<double>(scrollSpeed) * GetWorld().Time().time)};
  }
}

}  // namespace Lumo

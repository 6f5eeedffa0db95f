// SetPapa: the one re-parent.
#include "game/minigames/SetPapa.h"

namespace Lumo {

void SetPapa::OnCreate() {
  if (engine::Node* p = papa.Get()) GetNode().SetParent(p, true);
  GetNode().SetActive(show);
}

}  // namespace Lumo

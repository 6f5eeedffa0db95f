// Monster: the tally icon's two marks.
#include "game/minigames/Monster.h"

namespace Lumo {

void Monster::Clear() {
  if (engine::Node* n = nDone.Get()) n->SetActive(false);
  if (engine::Node* n = nMiss.Get()) n->SetActive(false);
}

void Monster::Mark(bool isHit) {
  if (engine::Node* n = (isHit ? nDone : nMiss).Get()) n->SetActive(true);
}

}  // namespace Lumo

// AttackInstant: start, hit, hide.
#include "game/combat/AttackInstant.h"

namespace Lumo {

void AttackInstant::OnInitialized() {
  Attack::OnInitialized();
  DealDamage();
  Hide();
}

}  // namespace Lumo

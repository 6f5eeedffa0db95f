// An attack that hits its area at once where it starts, then hides.
#pragma once

#include "game/combat/Attack.h"

namespace Lumo {

class AttackInstant : public Attack {
 public:
  void OnInitialized() override;
};

}  // namespace Lumo

// An attack that hits its request's target directly, with no hit test.
#pragma once

#include "game/combat/Attack.h"

namespace Lumo {

class AttackTarget : public Attack {
 public:
  void OnInitialized() override;

 protected:
  const char* MissingField() const override { return nullptr; }
};

}  // namespace Lumo

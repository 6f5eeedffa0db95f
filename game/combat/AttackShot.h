// A shot that flies straight on, piercing up to its hit limit and hitting each unit once.
#pragma once

#include "game/combat/AttackProjectile.h"

namespace Lumo {

class AttackShot : public AttackProjectile {
 public:
  void OnFrame() override;
  void Move() override;
};

}  // namespace Lumo

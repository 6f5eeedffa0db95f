// An attack that steers after its target's body, or flies on to the last point it knew.
#pragma once

#include "game/combat/AttackProjectile.h"

namespace Lumo {

class AttackHoming : public AttackProjectile {
 public:
  engine::Vec3 vTarget{0.0f};
  engine::Vec3 tempMove{0.0f};
  bool isTargetDead = false;

  void OnInitialized() override;
  void OnFrame() override;
  void Move() override;

 protected:
  void ResetMotion() override;
};

}  // namespace Lumo

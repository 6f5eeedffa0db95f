// An attack that travels in a straight line to its aim point and hits its area there.
#pragma once

#include "engine/tween/TweenHandle.h"
#include "game/combat/AttackProjectile.h"

namespace Lumo {

class AttackMove : public AttackProjectile {
 public:
  void OnInitialized() override;
  void OnFrame() override;
  void Hide() override;

 private:
  engine::TweenHandle travel;
};

}  // namespace Lumo

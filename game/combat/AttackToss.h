// An attack that is thrown to its aim point (straight when the flight is short, in one hop
// otherwise), hits its area on landing and stays until its life runs out.
#pragma once

#include "engine/tween/TweenHandle.h"
#include "game/combat/AttackProjectile.h"

namespace Lumo {

class AttackToss : public AttackProjectile {
 public:
  /// Flights shorter than this go straight.
  static constexpr float kArcFrom = 0.5f;

  void OnInitialized() override;
  void OnFrame() override;
  /// True when the current throw arcs.
  bool Arcs() const { return arcs; }

 protected:
  const char* MissingField() const override;

 private:
  engine::TweenHandle flight;
  bool arcs = false;
};

}  // namespace Lumo

// The base of the attacks that travel: speed from the weapon row, a lifetime, and a visual
// that appears turned towards the aim point.
#pragma once

#include "game/combat/Attack.h"

namespace Lumo {

class AttackProjectile : public Attack {
 public:
  float currentSpeed = 0;
  float currentRotationSpeed = 1000;
  float maxSpeedRotation = 1000;
  engine::Vec3 vMove{0.0f};
  float timerSpeed = 0;
  float timerRotation = 0;

  void OnInitialized() override;
  /// Shows the visual from scale zero, turned to the aim point, at full size from the next frame.
  void Show() override;
  void OnFrame() override;
  virtual void CalculateTrajectory();
  virtual void Move() {}

 protected:
  const char* MissingField() const override;
  void ResetMotion() override;

 private:
  engine::Routine GrowVisual();
};

}  // namespace Lumo

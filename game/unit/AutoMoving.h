// Holds a list of points for a mover and prepares the leg to the first one.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "framework/components/IdComponent.h"

namespace Lumo {

class AutoMoving : public IdComponent {
 public:
  std::vector<engine::Vec3> listPath;
  bool Moving = false;
  engine::Vec3 From{0.0f};
  engine::Vec3 To{0.0f};
  float currentTime = 0;
  float totalTime = 0;
  // Scene fields.
  float Speed = 6;
  float TurnRate = 3;

  /// Appends a point; beyond 10 points the oldest go and the holder is placed on the new oldest.
  void UpdatePath(const engine::Vec3& v);
  /// Prepares the leg to the first point; not moving with no points.
  virtual void InitMove();

 protected:
  /// The leg from here to `to`, its time shortened by 10 % per point held.
  void StartLeg(const engine::Vec3& to, size_t points);
};

}  // namespace Lumo

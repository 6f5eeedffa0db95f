// The orbit camera's obstacle avoidance: a sphere cast from the look-at point towards where the
// camera wants to be, so walls and floors pull the camera in front of them instead of showing
// what is behind. How near it may come stays the camera's own minDistance.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace Lumo {

/// On the node of a FreeLookCamera; gives the camera its obstacle check while active.
class CameraObstacles : public engine::Component {
 public:
  /// What the camera stays in front of.
  engine::LayerMask layers = engine::LayerMask::FromNames({"Ground"});

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace Lumo

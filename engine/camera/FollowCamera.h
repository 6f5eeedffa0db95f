// The follow camera: at a world offset from its target, moving there at most `maxSpeed` units
// per second (0: at once), optionally looking at the target.
#pragma once

#include "engine/camera/VirtualCamera.h"

namespace engine {

class FollowCamera : public VirtualCamera {
 public:
  Handle<Node> target;
  Vec3 offset{0, 3, -6};
  bool lookAtTarget = true;
  float maxSpeed = 0;

  CameraPose ComputePose(float dt) override;

 private:
  bool placed = false;
  Vec3 current{0};
};

}  // namespace engine

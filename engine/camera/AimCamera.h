// The aim camera: over the shoulder of its follow target (an offset in the target's frame),
// looking at its look-at target. Cleared targets leave it where its node is.
#pragma once

#include "engine/camera/VirtualCamera.h"

namespace engine {

class AimCamera : public VirtualCamera {
 public:
  Handle<Node> follow;
  Handle<Node> lookAt;
  /// In the follow target's frame: right, up, forward.
  Vec3 offset{0.6f, 1.6f, -2.2f};

  CameraPose ComputePose(float dt) override;
};

}  // namespace engine

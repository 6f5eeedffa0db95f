// Follow placement with a speed limit.
#include "engine/camera/FollowCamera.h"

namespace engine {

// Moves a remembered position towards the target plus offset by a limited step per call; the first
// call with a target jumps straight there.
CameraPose FollowCamera::ComputePose(float dt) {
  Node* t = target.Get();
  if (t == nullptr) return {GetNode().Position(), GetNode().Rotation()};
  Vec3 destination = t->Position() + offset;
  if (!placed || maxSpeed <= 0) {
    current = destination;
    placed = true;
  } else {
    Vec3 step = destination - current;
    float len = glm::length(step);
    float limit = maxSpeed * dt;
    // With maxSpeed 6 and dt 0.5 the limit is 3: a step of length 10 moves 3, one of length 2
    // lands exactly. A zero step takes the first branch, so it is not divided by its length.
    current = len <= limit ? destination : current + step / len * limit;
  }
  Quat rotation = lookAtTarget ? LookRotation(t->Position() - current) : GetNode().Rotation();
  return {current, rotation};
}

}  // namespace engine

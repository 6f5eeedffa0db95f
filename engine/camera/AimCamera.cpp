// Over-the-shoulder placement.
#include "engine/camera/AimCamera.h"

namespace engine {

// Places the camera at the follow target plus its rotated offset, then aims from that final
// position, so the offset does not turn the view off the look-at point.
CameraPose AimCamera::ComputePose(float) {
  Node* f = follow.Get();
  Node* l = lookAt.Get();
  CameraPose pose{GetNode().Position(), GetNode().Rotation()};
  if (f != nullptr) pose.position = f->Position() + f->Rotation() * offset;
  if (l != nullptr) {
    pose.rotation = LookRotation(l->Position() - pose.position);
  } else if (f != nullptr) {
    pose.rotation = f->Rotation();
  }
  return pose;
}

}  // namespace engine

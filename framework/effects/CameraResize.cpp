// The camera fit by aspect.
#include "framework/effects/CameraResize.h"

namespace Lumo {

// Adjusts the camera on the same object to its aspect at start or whenever CheckCamera is called;
// without a camera it does nothing.
void CameraResize::CheckCamera() {
  if (cam.Get() == nullptr) cam = GetComponent<engine::Camera>();
  engine::Camera* camera = cam.Get();
  if (camera == nullptr) return;
  const float aspect = camera->EffectiveAspect();
  if (Orthographic) {
    camera->orthographicSize = minSize;
    // Keeps the visible width constant: at aspect 0.45 the size 540 becomes 540 * 0.5625 / 0.45 =
    // 675. Working from minSize keeps repeated calls from compounding.
    if (aspect > 0 && aspect <= kAspect) camera->orthographicSize = minSize * kAspect / aspect;
  } else if (aspect < kAspect) {
    // Scales linearly up to 75 at kAspect, so an aspect of 0.45 gives 60; wider views keep the
    // field of view they have.
    camera->fieldOfView = aspect * 75 / kAspect;
  }
}

}  // namespace Lumo

// Fits a camera to narrow screens: the orthographic size grows, or the perspective field of view
// narrows, below the 9:16 aspect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Lumo {

class CameraResize : public engine::Component {
 public:
  static constexpr float kAspect = 0.5625f;
  /// The camera on the same object, looked up on first use.
  engine::Handle<engine::Camera> cam;
  float minSize = 540;
  bool Orthographic = true;

  void CheckCamera();
  void OnStart() override { CheckCamera(); }
};

/// Carries no behaviour.
class CameraResizePixel : public engine::Component {};

}  // namespace Lumo

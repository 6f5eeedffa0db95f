// A camera position the brain can make live: the live one (highest priority, the most recently
// activated among equals) decides where the rendering camera stands and looks.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

class VirtualCamera : public Component {
 public:
  int priority = 10;
  /// Vertical field of view for the rendering camera while live; 0 leaves it as it is.
  float fieldOfView = 0;

  /// Where the camera wants to be this frame; `dt` is the frame's scaled time.
  virtual CameraPose ComputePose(float dt) = 0;
  /// Activation order, for ties in priority.
  uint64_t ActivationStamp() const { return stamp; }
  void OnActivate() override;

 private:
  uint64_t stamp = 0;
};

/// A rotation whose forward is `direction` with the world up as up.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);

void RegisterCameraComponents();

}  // namespace engine

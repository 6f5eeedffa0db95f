// The frame loop's clocks.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  /// Scaled seconds of this frame (0 while the time scale is 0).
  double deltaTime = 0;
  /// Real seconds of this frame, whatever the time scale.
  double unscaledDeltaTime = 0;
  /// Length of one fixed step.
  double fixedDeltaTime = 0.02;
  double timeScale = 1;
  /// Frames begun since start; the first frame is 1.
  uint64_t frameCount = 0;
  /// Fixed steps run since start.
  uint64_t stepCount = 0;
  /// Scaled seconds since start.
  double time = 0;
  /// Real seconds since start.
  double unscaledTime = 0;
  /// Scaled time at the last fixed step.
  double fixedTime = 0;
  /// True while the fixed steps of a frame run.
  bool inFixedStep = false;
};

}  // namespace engine

// Steps the graphics down by measured frame rate: quality level first, then post-processing,
// then shadows, until 60 frames take less than 2.5 s.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/fx/Light.h"

namespace Lumo {

/// Main thread only.
class ManagerGraphic {
 public:
  /// The step-down has started (set after its first 2 s wait).
  static inline bool IsAutoAdjust = false;
  static inline bool shadow = false;
  static inline engine::Handle<engine::Light> nLight;
  static inline bool postProcessing = false;
  static inline engine::Handle<engine::Node> nPostProcessing;

  /// Starts the step-down on the boot object, once per run.
  static void Init();
  /// One decision after a measured run of 60 frames taking `seconds`; true when done.
  static bool StepDown(double seconds);
  /// Back to a fresh run (tests).
  static void Reset();

 private:
  /// Init has started the routine; guards a second Init within the first wait.
  static inline bool started = false;
  static engine::Routine Run();
};

}  // namespace Lumo

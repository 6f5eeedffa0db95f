// A displayed number that walks towards its target in equal steps, one per frame, so counters
// and bars count up instead of jumping.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Lumo {

/// Each change of target is split into `steps` equal steps (60 unless set); one is taken per
/// frame. `onProgress` gets the shown value and the share of the change done (0..1) after each
/// step; `onComplete` gets the target once it is shown.
class ProgressShow : public engine::Component {
 public:
  int steps = 60;
  /// The value on display.
  float value = 0;
  std::function<void(float value, float progress)> onProgress;
  std::function<void(float value)> onComplete;

  /// Starts a change towards `target` from the value on display. A target equal to the shown
  /// value completes at once.
  void SetTarget(float target);
  /// Shows `target` at once, without steps or calls.
  void SetValue(float target);
  float Target() const { return target_; }
  bool IsRunning() const { return remaining_ > 0; }

  void OnFrame() override;

 private:
  float target_ = 0;
  float step_ = 0;
  int total_ = 0;
  int remaining_ = 0;
};

}  // namespace Lumo

// ProgressShow's stepping.
#include "framework/components/ProgressShow.h"

#include "engine/core/Assert.h"

namespace Lumo {

void ProgressShow::SetTarget(float target) {
  VEXA_ASSERT(steps > 0, "ProgressShow needs at least one step per change");
  target_ = target;
  if (target == value) {
    remaining_ = 0;
    if (onComplete) onComplete(value);
    return;
  }
  total_ = steps;
  remaining_ = steps;
  step_ = (target - value) / static_cast<float>(steps);
}

void ProgressShow::SetValue(float target) {
  target_ = target;
  value = target;
  remaining_ = 0;
}

void ProgressShow::OnFrame() {
  if (remaining_ <= 0) return;
  --remaining_;
  // The last step lands on the target exactly, whatever the rounding of the earlier ones.
  value = remaining_ == 0 ? target_ : value + step_;
  if (onProgress) onProgress(value, static_cast<float>(total_ - remaining_) / static_cast<float>(total_));
  if (remaining_ == 0 && onComplete) onComplete(value);
}

}  // namespace Lumo

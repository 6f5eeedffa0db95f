// The timings of a trap's stroke loop, shared by the two-armed traps and the drop press.
#pragma once

namespace Lumo {

struct TrapTiming {
  /// Seconds of the pause after the out-stroke and at the end of each loop.
  float timeDelay = 0.5f;
  float timeAttack = 1.0f;
  /// Where a part goes on the out-stroke: its local z (the arms, the spikes) or y (the press).
  float targetValue = 1.0f;
  /// Seconds of the out and the back strokes.
  float moveDuration = 0.3f;
  float returnDuration = 0.6f;
};

}  // namespace Lumo

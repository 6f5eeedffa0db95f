// Tween timing: delay, cycles, yoyo and the end state.
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kForever = 1e30f;
}

float Tween::TotalDuration() const {
  if (loops < 0) return kForever;
  // The delay counts once, not per cycle: delay 0.5 and 3 loops of 2 seconds give 6.5. A loop
  // count of 0 plays once.
  return delay + CycleDuration() * static_cast<float>(loops < 1 ? 1 : loops);
}

bool Tween::Goto(float seconds) {
  elapsed = seconds;
  // Nothing is captured during the delay, so the start value is the one found when it ends.
  if (seconds < delay) return false;
  if (!started) {
    started = true;
    Capture();
  }
  const float d = CycleDuration();
  const int cycles = loops < 1 ? 1 : loops;
  const float t = seconds - delay;
  // A zero duration ends at once, which also keeps the division by d below from seeing 0.
  if (d <= 0.0f || (loops >= 0 && t >= d * static_cast<float>(cycles))) {
    const int last = cycles - 1;
    for (; cycle < last; ++cycle) {
      Apply(loopType == LoopType::Yoyo && cycle % 2 == 1 ? 0.0f : d);
      OnCycle(loopType == LoopType::Yoyo && (cycle + 1) % 2 == 1);
    }
    Apply(loopType == LoopType::Yoyo && last % 2 == 1 ? 0.0f : d);
    finished = true;
    return true;
  }
  const int now = static_cast<int>(std::floor(t / d));
  // Finish each cycle that was skipped over, so sequences fire their callbacks once per cycle.
  for (; cycle < now; ++cycle) {
    Apply(loopType == LoopType::Yoyo && cycle % 2 == 1 ? 0.0f : d);
    OnCycle(loopType == LoopType::Yoyo && (cycle + 1) % 2 == 1);
  }
  finished = false;
  const float inCycle = t - static_cast<float>(now) * d;
  // With d = 2 and t = 3.5, now is 1 and inCycle 1.5; a yoyo tween is on its way back and shows
  // 0.5.
  Apply(loopType == LoopType::Yoyo && now % 2 == 1 ? d - inCycle : inCycle);
  return false;
}

void Tween::Rewind() {
  if (started) Apply(0.0f);
  // `started` stays set, so a replay uses the start value captured the first time.
  ResetClock();
}

void Tween::ResetClock() {
  elapsed = 0;
  cycle = 0;
  finished = false;
}

void Tween::GotoEnd() {
  if (loops < 0) {
    if (!started) {
      started = true;
      Capture();
    }
    Apply(loopType == LoopType::Yoyo && cycle % 2 == 1 ? 0.0f : CycleDuration());
    finished = true;
    return;
  }
  Goto(TotalDuration());
}

}  // namespace engine

// One tween: timing (delay, loops, yoyo), easing and a value it drives. Sequences are tweens too.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  virtual ~Tween() = default;

  uint64_t id = 0;
  /// Key of the object the tween animates (for kill or restart by target); 0 for none.
  uint64_t target = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  /// Cycles to play; -1 plays forever.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  /// Runs on real time, so it goes on while the time scale is 0.
  bool realTime = false;
  bool paused = false;
  bool killed = false;
  /// Owned by a sequence: the sequence drives it.
  bool nested = false;
  std::function<void()> onComplete;

  /// Seconds of one cycle.
  virtual float CycleDuration() const = 0;
  /// Delay plus every cycle; a very large number for endless loops.
  float TotalDuration() const;
  /// Moves to `seconds` since the tween began (delay included); true once it has reached its end.
  bool Goto(float seconds);
  bool Advance(float dt) { return Goto(elapsed + dt); }
  /// Puts the value back where it started and the clock at 0.
  virtual void Rewind();
  /// Jumps to the end state (the end of the current cycle for endless loops).
  void GotoEnd();
  float Elapsed() const { return elapsed; }
  bool Started() const { return started; }
  bool Finished() const { return finished; }
  /// False once the animated object is gone.
  virtual bool OwnerAlive() const { return true; }

 protected:
  /// Reads the start value; called once, when the delay is over.
  virtual void Capture() {}
  /// Shows the state `cycleTime` seconds into a cycle (already mirrored for yoyo cycles).
  virtual void Apply(float cycleTime) = 0;
  /// A new cycle begins; the previous one has been shown at its end.
  virtual void OnCycle(bool /*backwards*/) {}
  /// Clock back to 0 without showing anything.
  void ResetClock();

 private:
  float elapsed = 0;
  int cycle = 0;
  bool started = false;
  bool finished = false;
};

/// A tween of one property from its value at start to `end`.
template <class T>
class ValueTween : public Tween {
 public:
  /// Value at eased progress `eased`; `raw` is the uneased progress (jump arcs use both).
  using Shape = std::function<T(const T& from, const T& to, float eased, float raw)>;

  ValueTween(TweenProperty<T> property, T end, float duration, Shape shape = {})
      : property(std::move(property)), end(end), duration(duration), shape(std::move(shape)) {}

  float CycleDuration() const override { return duration; }
  bool OwnerAlive() const override { return !property.alive || property.alive(); }
  const T& StartValue() const { return start; }
  const T& EndValue() const { return end; }

 protected:
  void Capture() override {
    if (OwnerAlive()) start = property.get();
  }
  void Apply(float cycleTime) override {
    if (!OwnerAlive()) return;
    const float raw = duration > 0 ? cycleTime / duration : 1.0f;
    const float eased = EaseValue(ease, raw);
    property.set(shape ? shape(start, end, eased, raw) : start + (end - start) * eased);
  }

 private:
  TweenProperty<T> property;
  T start{};
  T end;
  float duration;
  Shape shape;
};

}  // namespace engine

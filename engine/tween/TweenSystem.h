// Runs every tween of the world each frame, on game time or real time.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class World;

class TweenSystem : public System {
 public:
  explicit TweenSystem(World&) {}
  int Order() const override { return 100; }
  void OnFrame(World& world) override;

  /// Tweens `property` from its value when the tween starts to `end` over `duration` seconds.
  template <class T>
  TweenHandle To(TweenProperty<T> property, T end, float duration) {
    return Add(std::make_unique<ValueTween<T>>(std::move(property), end, duration));
  }
  template <class T>
  TweenHandle To(TweenProperty<T> property, T end, float duration, typename ValueTween<T>::Shape shape) {
    return Add(std::make_unique<ValueTween<T>>(std::move(property), end, duration, std::move(shape)));
  }
  /// An empty sequence to fill with Append, Join, Insert and callbacks.
  TweenHandle NewSequence();
  /// Calls `callback` after `seconds`.
  TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

  /// Kills every tween of a target; returns how many.
  int KillTarget(uint64_t targetKey, bool complete = false);
  /// Restarts every tween of a target; returns how many.
  int RestartTarget(uint64_t targetKey);
  int KillAll(bool complete = false);
  /// Tweens that are still running (not those inside sequences).
  size_t ActiveCount() const;

  // Used by TweenHandle.
  Tween* Find(uint64_t id) const;
  void Kill(Tween& tween, bool complete);
  void Place(uint64_t sequenceId, uint64_t tweenId, int how, float at);

 private:
  TweenHandle Add(std::unique_ptr<Tween> tween);
  void Finish(Tween& tween);
  void Sweep();

  std::vector<std::unique_ptr<Tween>> tweens;  // top level, in creation order
  std::unordered_map<uint64_t, Tween*> byId;   // every live tween, nested ones too
  uint64_t nextId = 1;
};

}  // namespace engine

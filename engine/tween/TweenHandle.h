// A weak reference to a tween that reads as inactive once the tween has ended or been killed;
// its setters chain (`Move(...).SetEase(Ease::OutBack).OnComplete(done)`).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem;

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, uint64_t id) : system(system), id(id) {}

  /// The tween, or null once it has ended or been killed.
  Tween* Get() const;
  bool IsActive() const { return Get() != nullptr; }
  bool IsPlaying() const;
  uint64_t Id() const { return id; }

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  /// `count` cycles; -1 loops forever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Real time goes on while the game's time scale is 0.
  TweenHandle& SetRealTime(bool value = true);
  TweenHandle& SetTarget(uint64_t targetKey);
  TweenHandle& OnComplete(std::function<void()> callback);

  // Sequences only. A placed tween belongs to the sequence from then on; set its timing (delay,
  // loops) before placing it, since its place on the timeline is fixed then.
  TweenHandle& Append(const TweenHandle& tween);
  TweenHandle& Join(const TweenHandle& tween);
  TweenHandle& Insert(float at, const TweenHandle& tween);
  TweenHandle& AppendInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> callback);
  TweenHandle& InsertCallback(float at, std::function<void()> callback);

  /// Ends the tween now; with `complete` it first jumps to its end and calls its completion.
  void Kill(bool complete = false);
  /// Back to the start values, playing from the beginning.
  void Restart();
  void Pause();
  void Play();

 private:
  TweenSystem* system = nullptr;
  uint64_t id = 0;
};

}  // namespace engine

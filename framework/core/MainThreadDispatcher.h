// The locked queue through which other threads (ad SDK callbacks) hand work to the main thread.
// Each queued item starts a routine on the dispatcher object; the routine waits, then runs the
// caller's action on the main thread, outside the lock.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class MainThreadDispatcher : public engine::Component {
 public:
  /// Whether a dispatcher object is registered.
  static bool Exists();
  /// The registered dispatcher; throws when the scene has none.
  static MainThreadDispatcher& Instance();

  // Any thread.
  /// Starts the routine that `routine` makes on the dispatcher object at its next drain.
  static void EnqueueRoutine(std::function<engine::Routine()> routine);
  /// Runs `action` two frames after the drain that picks it up.
  static void Enqueue(std::function<void()> action);
  static void Enqueue(std::function<void(bool)> action, bool value);
  static void Enqueue(std::function<void(std::string)> action, std::string value);
  /// Runs `action` 1 (or 2) seconds of game time after the drain that picks it up.
  static void EnqueueTime1(std::function<void()> action);
  static void EnqueueTime2(std::function<void()> action);
  static size_t Pending();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  static void Push(std::function<void()> item);
  // Recursive: an item enqueued on the main thread during the drain runs in that same drain.
  static inline std::recursive_mutex queueLock;  // guards queue
  static inline std::deque<std::function<void()>> queue;
  static inline engine::Handle<MainThreadDispatcher> instance;  // main thread only
};

// Routines and tasks on C++20 coroutines, resumed by the frame loop on the main thread.
//
//   Routine Blink(Node& n) { for (;;) { n.SetActive(!n.ActiveSelf()); co_await Seconds(0.5); } }
//   Task<int> Count() { co_await NextFrame(); co_return 3; }
//
// A Task is lazy: it runs when awaited (inside another routine or task) or started by a component.
//
// g++ 12 destroys a temporary that owns something (a lambda capturing a shared_ptr, a string)
// twice when it stands inside a co_await expression. Name such things first:
//   auto ready = [door] { return door->IsOpen(); };   co_await Until(ready);
// Likewise `co_return co_await task;` can hand back an emptied value: take the result into a
// named variable and return that.
// The engine's own awaitables survive it: their owning members are emptied before they go.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class World;
class Component;

/// What a suspended routine waits for.
struct Wait {
  enum class Kind { Frames, ScaledTime, RealTime, FixedStep, EndOfFrame, Until, While, Signal };
  Kind kind = Kind::Frames;
  uint64_t frame = 0;  // Frames: resume at this frame count; others: frame of the suspension
  uint64_t step = 0;   // FixedStep: step count at the suspension
  double until = 0;    // ScaledTime / RealTime: time to reach
  std::function<bool()> condition;
  std::shared_ptr<std::atomic<bool>> signal;
};

struct RoutineState;
using RoutineId = uint64_t;

namespace detail {
struct PromiseBase {
  RoutineState* state = nullptr;
  std::coroutine_handle<> parent;
  std::exception_ptr error;
  void unhandled_exception() { error = std::current_exception(); }
};

template <class Promise>
struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
    auto& p = h.promise();
    if (p.parent) return p.parent;
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

/// Records `wait` for the routine and suspends it.
void Suspend(RoutineState* state, std::coroutine_handle<> leaf, Wait wait);
World& StateWorld(RoutineState* state);
}  // namespace detail

template <class T>
class Task;

namespace detail {
template <class T>
struct TaskPromise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
  T Take() {
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};
template <>
struct TaskPromise<void> : PromiseBase {
  Task<void> get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  void return_void() {}
  void Take() {
    if (error) std::rethrow_exception(error);
  }
};
}  // namespace detail

/// An asynchronous result produced on the main thread. `co_await` it from a routine or a task.
template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle(h) {}
  Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return handle && handle.done(); }

  // Awaiting a task runs it on the awaiting routine's behalf and resumes the caller when it ends.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    handle.promise().state = caller.promise().state;
    handle.promise().parent = caller;
    return handle;
  }
  T await_resume() { return handle.promise().Take(); }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle, {}); }

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

/// A routine is a task without a result.
using Routine = Task<void>;

// Awaitables. Each suspends the routine that awaits it until the frame loop finds it ready.
namespace detail {
struct WaitAwaiter {
  virtual ~WaitAwaiter() = default;
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's routine pass.
struct NextFrame : detail::WaitAwaiter {
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes after `count` frames (at least one).
struct Frames : detail::WaitAwaiter {
  explicit Frames(uint64_t n) : count(n < 1 ? 1 : n) {}
  uint64_t count;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes once `seconds` of scaled game time have passed; stands still at time scale 0.
struct Seconds : detail::WaitAwaiter {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct RealSeconds : detail::WaitAwaiter {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes after the next fixed step (after its physics and contact calls).
struct NextStep : detail::WaitAwaiter {
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes at the end of the current frame, after rendering.
struct EndOfFrame : detail::WaitAwaiter {
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes in the first routine pass in which `condition` holds.
struct Until : detail::WaitAwaiter {
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};
/// Resumes in the first routine pass in which `condition` no longer holds.
struct While : detail::WaitAwaiter {
  explicit While(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
};

/// A result that any thread may complete; awaiting it resumes on the main thread.
template <class T>
class Completion {
 public:
  Completion() : shared(std::make_shared<Shared>()) {}
  /// Any thread. The first result wins.
  void SetResult(T value) const {
    std::lock_guard lock(shared->valueLock);
    if (shared->value) return;
    shared->value.emplace(std::move(value));
    shared->ready->store(true);
  }
  bool IsReady() const { return shared->ready->load(); }

  bool await_ready() const noexcept { return IsReady(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Wait w;
    w.kind = Wait::Kind::Signal;
    w.signal = shared->ready;
    detail::Suspend(h.promise().state, h, std::move(w));
  }
  T await_resume() const {
    std::lock_guard lock(shared->valueLock);
    return *shared->value;
  }

 private:
  struct Shared {
    std::mutex valueLock;  // guards value
    std::optional<T> value;
    std::shared_ptr<std::atomic<bool>> ready = std::make_shared<std::atomic<bool>>(false);
  };
  std::shared_ptr<Shared> shared;
};

/// One running routine chain: the top coroutine, the one suspended now (leaf) and its wait.
struct RoutineState {
  World* world = nullptr;
  RoutineId id = 0;
  std::string key;
  Handle<Component> owner;
  bool hasOwner = false;
  std::coroutine_handle<detail::TaskPromise<void>> top;
  std::coroutine_handle<> leaf;
  Wait wait;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

/// Keeps the routines of a world and resumes them at their points of the frame.
class RoutineScheduler {
 public:
  enum class Pass { FixedStep, Frame, EndOfFrame };

  explicit RoutineScheduler(World& world) : world(world) {}
  ~RoutineScheduler();

  /// Main thread only. Runs the routine up to its first wait.
  RoutineId Start(Routine routine, Component* owner = nullptr, std::string key = {});
  void Stop(RoutineId id);
  void StopAll(Component* owner);
  void StopKey(Component* owner, std::string_view key);
  bool IsRunning(RoutineId id) const;
  bool HasKey(const Component* owner, std::string_view key) const;
  /// Resumes every routine whose wait is over at this point of the frame.
  void Resume(Pass pass);
  size_t Count() const;

 private:
  bool IsReady(const RoutineState& s, Pass pass) const;
  void Run(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();

  World& world;
  std::vector<std::unique_ptr<RoutineState>> routines;
  RoutineId nextId = 1;
  int passDepth = 0;
};

namespace detail {
Wait MakeFramesWait(World& world, uint64_t count);
Wait MakeTimeWait(World& world, double seconds, bool real);
Wait MakeStepWait(World& world);
Wait MakeEndOfFrameWait(World& world);
Wait MakeConditionWait(World& world, std::function<bool()> c, bool until);
}  // namespace detail

template <class P>
void NextFrame::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeFramesWait(detail::StateWorld(s), 1));
}
template <class P>
void Frames::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeFramesWait(detail::StateWorld(s), count));
}
template <class P>
void Seconds::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeTimeWait(detail::StateWorld(s), seconds, false));
}
template <class P>
void RealSeconds::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeTimeWait(detail::StateWorld(s), seconds, true));
}
template <class P>
void NextStep::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeStepWait(detail::StateWorld(s)));
}
template <class P>
void EndOfFrame::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeEndOfFrameWait(detail::StateWorld(s)));
}
template <class P>
void Until::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeConditionWait(detail::StateWorld(s), std::move(condition), true));
}
template <class P>
void While::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().state;
  detail::Suspend(s, h, detail::MakeConditionWait(detail::StateWorld(s), std::move(condition), false));
}

}  // namespace engine

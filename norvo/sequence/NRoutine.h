// The SDK's routines: C++20 coroutines stepped once per SDK frame by a Sequence.
//
//   NRoutine Init() { co_yield nullptr; }                  // wait one frame
//   NRoutine Outer() { co_yield Init(); co_yield NWaitFrames(3); co_yield NYield::Value(7); }
#pragma once

#include <any>
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace norvo {

class NRoutine;

/// Something a routine waits for, checked once per frame.
class NWaitInstruction {
 public:
  virtual ~NWaitInstruction() = default;
  virtual bool KeepWaiting() = 0;
};

/// What a routine yields: nothing (one frame), a nested routine (runs next), a wait
/// instruction, or a value that becomes the sequence's Current.
struct NYield {
  enum class Kind { Frame, Routine, Wait, Value };
  Kind kind = Kind::Frame;
  std::shared_ptr<NRoutine> routine;
  std::shared_ptr<NWaitInstruction> wait;
  std::any value;

  NYield(std::nullptr_t) {}  // NOLINT: `co_yield nullptr` waits one frame
  NYield(NRoutine&& nested);  // NOLINT
  template <class W>
    requires std::derived_from<W, NWaitInstruction>
  NYield(W instruction)  // NOLINT
      : kind(Kind::Wait), wait(std::make_shared<W>(std::move(instruction))) {}
  static NYield Value(std::any v) {
    NYield y(nullptr);
    y.kind = Kind::Value;
    y.value = std::move(v);
    return y;
  }
};

class NRoutine {
 public:
  struct promise_type {
    std::optional<NYield> current;
    std::exception_ptr error;
    NRoutine get_return_object() { return NRoutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(NYield y) {
      current.emplace(std::move(y));
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  NRoutine() = default;
  explicit NRoutine(std::coroutine_handle<promise_type> h) : handle(h) {}
  NRoutine(NRoutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  NRoutine& operator=(NRoutine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  NRoutine(const NRoutine&) = delete;
  NRoutine& operator=(const NRoutine&) = delete;
  ~NRoutine() {
    if (handle) handle.destroy();
  }

  /// Runs to the next yield; false when finished. An exception from the body is rethrown.
  bool MoveNext() {
    if (!handle || handle.done()) return false;
    handle.promise().current.reset();
    handle.resume();
    if (handle.promise().error) std::rethrow_exception(std::exchange(handle.promise().error, nullptr));
    return !handle.done();
  }
  /// The last yielded value (after MoveNext returned true).
  NYield TakeCurrent() { return std::move(*handle.promise().current); }
  bool Valid() const { return static_cast<bool>(handle); }

 private:
  std::coroutine_handle<promise_type> handle;
};

inline NYield::NYield(NRoutine&& nested) : kind(Kind::Routine), routine(std::make_shared<NRoutine>(std::move(nested))) {}

/// Waits a number of frames (0: none).
class NWaitFrames : public NWaitInstruction {
 public:
  explicit NWaitFrames(int frames) : left(frames) {}
  bool KeepWaiting() override { return left-- > 0; }

 private:
  int left;
};

/// Waits until the condition holds.
class NWaitUntil : public NWaitInstruction {
 public:
  explicit NWaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  bool KeepWaiting() override { return !condition(); }

 private:
  std::function<bool()> condition;
};

/// Waits until `millis` of wall-clock time (NTime) have passed since the first check.
class NWaitMillis : public NWaitInstruction {
 public:
  explicit NWaitMillis(int64_t millis) : millis(millis) {}
  bool KeepWaiting() override;

 private:
  int64_t millis;
  int64_t start = -1;
};

}  // namespace norvo

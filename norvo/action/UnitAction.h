// An action that runs one callback; a failure is kept, not thrown.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>
#include <variant>

#include "norvo/action/NAction.h"

namespace norvo {

template <class T = void>
class UnitAction : public StartAction<T> {
 public:
  using Callback = std::conditional_t<std::is_void_v<T>, std::function<void()>, std::function<T()>>;

  explicit UnitAction(Callback action) : action(std::move(action)) {}

  std::exception_ptr Exception() const override {
    std::lock_guard guard(stateLock);
    return exception;
  }
  bool Done() const override { return isDone.load(); }

  void Invoke() override {
    try {
      if constexpr (std::is_void_v<T>) {
        action();
        std::lock_guard guard(stateLock);
        exception = nullptr;
      } else {
        T r = action();
        std::lock_guard guard(stateLock);
        result = std::move(r);
        exception = nullptr;
      }
      isDone.store(true);
    } catch (...) {
      std::lock_guard guard(stateLock);
      exception = std::current_exception();
    }
  }

  /// The callback's result (T{} before a successful run).
  Stored Result() const
    requires(!std::is_void_v<T>)
  {
    std::lock_guard guard(stateLock);
    return result;
  }

 private:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  Callback action;
  mutable std::mutex stateLock;  // guards exception and result
  std::exception_ptr exception;
  Stored result{};
  std::atomic<bool> isDone{false};
};

}  // namespace norvo

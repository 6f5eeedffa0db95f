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

/// Keeps the result of a typed action; nothing for an untyped one.
template <class T>
class UnitActionResult : public StartAction<T> {
 public:
  T Result() const override {
    std::lock_guard guard(resultLock);
    return result;
  }

 protected:
  void Store(T value) {
    std::lock_guard guard(resultLock);
    result = std::move(value);
  }

 private:
  mutable std::mutex resultLock;  // guards result
  T result{};
};

// A member of type void cannot be declared, so the untyped case needs its own specialization
// without result, Store or lock.
template <>
class UnitActionResult<void> : public StartAction<void> {};

template <class T = void>
class UnitAction : public UnitActionResult<T> {
 public:
  using Callback = std::conditional_t<std::is_void_v<T>, std::function<void()>, std::function<T()>>;

  // The name before the parentheses is the member, the one inside is the parameter that hides it.
  explicit UnitAction(Callback action) : action(std::move(action)) {}

  std::exception_ptr Exception() const override {
    std::lock_guard guard(errorLock);
    return exception;
  }
  bool Done() const override { return isDone.load(); }

  void Invoke() override {
    try {
      // The branch not chosen is not compiled, which matters because the void base has no Store to
      // call.
      if constexpr (std::is_void_v<T>) {
        action();
      } else {
        this->Store(action());
      }
      {
        std::lock_guard guard(errorLock);
        exception = nullptr;
      }
      // Set after the result is stored and the earlier error is cleared, so a reader that sees it
      // turn true finds both in place.
      isDone.store(true);
    } catch (...) {
      std::lock_guard guard(errorLock);
      // Holding the pointer keeps the exception alive after the handler ends, so InvokeAndGet can
      // rethrow it.
      exception = std::current_exception();
    }
  }

 private:
  Callback action;
  mutable std::mutex errorLock;  // guards exception
  std::exception_ptr exception;
  std::atomic<bool> isDone{false};
};

}  // namespace norvo

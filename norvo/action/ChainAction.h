// Decorators that wrap an action and forward to it: a start delay, a wait for the SDK's
// initialisation, a hop to the main thread.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "norvo/action/NAction.h"
#include "norvo/action/NThreadService.h"
#include "norvo/action/UnitAction.h"
#include "norvo/core/NorvoMain.h"
#include "norvo/core/NTime.h"

namespace norvo {

/// Holds the wrapped action and forwards a typed result to it.
template <class T>
class ChainResult : public ActionBase<T> {
 public:
  explicit ChainResult(std::shared_ptr<ActionBase<T>> baseAction) : BaseAction(std::move(baseAction)) {}
  T Result() const override { return BaseAction->Result(); }
  const std::shared_ptr<ActionBase<T>> BaseAction;
};

template <>
class ChainResult<void> : public NAction {
 public:
  explicit ChainResult(std::shared_ptr<NAction> baseAction) : BaseAction(std::move(baseAction)) {}
  const std::shared_ptr<NAction> BaseAction;
};

template <class T = void>
class ChainAction : public ChainResult<T>, public IChainAction, public IContinuableAction {
 public:
  using Base = ActionBase<T>;
  explicit ChainAction(std::shared_ptr<Base> baseAction) : ChainResult<T>(std::move(baseAction)) {}
  explicit ChainAction(typename UnitAction<T>::Callback callback)
      : ChainResult<T>(std::make_shared<UnitAction<T>>(std::move(callback))) {}

  std::exception_ptr Exception() const override { return this->BaseAction->Exception(); }
  bool Done() const override { return this->BaseAction->Done(); }
  void Invoke() override { this->BaseAction->Invoke(); }
  bool CanInvoke() override { return this->BaseAction->CanInvoke(); }
  void Cancel() override {
    NAction::Cancel();
    this->BaseAction->Cancel();
  }

 protected:
  template <class U>
  bool TryInvokeNow(U& result) {
    if (!this->CanInvoke()) {
      result = U{};
      return false;
    }
    this->Invoke();
    result = this->BaseAction->Result();
    return true;
  }
};

/// May run once its delay has passed since it was made (wall-clock time, NTime).
template <class T = void>
class DelayAction : public ChainAction<T> {
 public:
  template <class A>
  DelayAction(A&& action, std::chrono::milliseconds delay)
      : ChainAction<T>(std::forward<A>(action)), createTime(NTime::CurrentTimeMillis()), delayTime(delay) {}

  bool CanInvoke() override {
    return NTime::CurrentTimeMillis() >= createTime + delayTime.count() && this->BaseAction->CanInvoke();
  }
  /// Runs now when it may, giving the result; false with T{} otherwise.
  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TryInvoke(U& result) {
    return this->TryInvokeNow(result);
  }

  const int64_t createTime;
  const std::chrono::milliseconds delayTime;
};

/// May run once the SDK's initialisation has succeeded; never after it failed.
template <class T = void>
class WaitInit : public ChainAction<T> {
 public:
  using ChainAction<T>::ChainAction;

  bool CanInvoke() override { return NorvoMain::InitState() == ExecState::Succeed && this->BaseAction->CanInvoke(); }
  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TryInvoke(U& result) {
    return this->TryInvokeNow(result);
  }
  /// Yields the thread's time slice until it may run, then runs it and gives the result.
  template <class U = T>
    requires(!std::is_void_v<U>)
  U InvokeAndGet() {
    while (!CanInvoke()) std::this_thread::yield();
    this->Invoke();
    return this->BaseAction->Result();
  }
};

/// Runs its action on the main thread: now when invoked there, else in a later SDK frame.
template <class T = void>
class MainThreadAction : public ChainAction<T> {
 public:
  using ChainAction<T>::ChainAction;

  void Invoke() override {
    if (NThreadService::IsMainThread()) {
      this->BaseAction->Invoke();
    } else {
      NThreadService::MainThreadActions().Enqueue(this->shared_from_this());
    }
  }

  /// When the main thread is known: runs it there and waits (yielding) until it is done or has
  /// failed; a failure is thrown. False with T{} when no main thread has been recorded yet.
  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TryInvoke(U& result) {
    if (!NThreadService::MainThreadId()) {
      result = {};
      return false;
    }
    Invoke();
    while (!this->Done() && !this->Exception()) std::this_thread::yield();
    if (auto error = this->Exception()) std::rethrow_exception(error);
    result = this->BaseAction->Result();
    return true;
  }
};

}  // namespace norvo

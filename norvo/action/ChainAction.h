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

template <class T = void>
class ChainAction : public ActionBase<T>, public IChainAction, public IContinuableAction {
 public:
  using Base = ActionBase<T>;
  explicit ChainAction(std::shared_ptr<Base> baseAction) : BaseAction(std::move(baseAction)) {}
  explicit ChainAction(typename UnitAction<T>::Callback callback)
      : BaseAction(std::make_shared<UnitAction<T>>(std::move(callback))) {}

  std::exception_ptr Exception() const override { return BaseAction->Exception(); }
  bool Done() const override { return BaseAction->Done(); }
  void Invoke() override { BaseAction->Invoke(); }
  bool CanInvoke() override { return BaseAction->CanInvoke(); }
  void Cancel() override {
    NAction::Cancel();
    BaseAction->Cancel();
  }
  auto Result() const
    requires(!std::is_void_v<T>)
  {
    return BaseAction->Result();
  }

  const std::shared_ptr<Base> BaseAction;

 protected:
  bool TryInvokeNow(std::conditional_t<std::is_void_v<T>, int, T>& result) {
    if (!this->CanInvoke()) {
      result = {};
      return false;
    }
    Invoke();
    if constexpr (!std::is_void_v<T>) result = BaseAction->Result();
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
  bool TryInvoke(T& result)
    requires(!std::is_void_v<T>)
  {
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
  bool TryInvoke(T& result)
    requires(!std::is_void_v<T>)
  {
    return this->TryInvokeNow(result);
  }
  /// Yields the thread's time slice until it may run, then runs it and gives the result.
  T InvokeAndGet()
    requires(!std::is_void_v<T>)
  {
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
  bool TryInvoke(T& result)
    requires(!std::is_void_v<T>)
  {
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

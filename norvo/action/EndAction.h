// Actions that run their action again and again: RepeatAction counts its period from the end of
// a run, ScheduleAction from the start. Both go back into the queue only after a run has
// finished, so one action object never runs twice at once.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "norvo/action/NAction.h"
#include "norvo/action/UnitAction.h"
#include "norvo/core/NTime.h"

namespace norvo {

class EndAction : public NAction, public IEndAction {
 public:
  explicit EndAction(std::shared_ptr<NAction> baseAction) : BaseAction(std::move(baseAction)) {}
  explicit EndAction(std::function<void()> callback) : BaseAction(std::make_shared<UnitAction<>>(std::move(callback))) {}

  std::exception_ptr Exception() const override { return BaseAction->Exception(); }
  bool Done() const override { return BaseAction->Done(); }
  void Invoke() override { BaseAction->Invoke(); }
  bool CanInvoke() override { return BaseAction->CanInvoke(); }

  const std::shared_ptr<NAction> BaseAction;
};

class RepeatAction : public EndAction {
 public:
  template <class A>
  RepeatAction(A&& action, std::chrono::milliseconds period)
      : EndAction(std::forward<A>(action)), invokableTime(NTime::CurrentTimeMillis()), period(period) {}

  bool CanInvoke() override { return NTime::CurrentTimeMillis() >= invokableTime.load() && BaseAction->CanInvoke(); }
  void Invoke() override {
    if (cancel.load()) return;
    BaseAction->Invoke();
    invokableTime.store(NTime::CurrentTimeMillis() + period.count());
    if (!cancel.load()) Schedule();
  }
  /// Stops re-scheduling and takes it out of the queue.
  void Cancel() override {
    cancel.store(true);
    NAction::Cancel();
  }
  int64_t InvokableTime() const { return invokableTime.load(); }

 protected:
  std::atomic<int64_t> invokableTime;
  std::atomic<bool> cancel{false};
  const std::chrono::milliseconds period;
};

class ScheduleAction : public RepeatAction {
 public:
  using RepeatAction::RepeatAction;

  void Invoke() override {
    if (cancel.load()) return;
    invokableTime.store(NTime::CurrentTimeMillis() + period.count());
    BaseAction->Invoke();
    // Queued again only now: a run longer than the period starts the next one at once, never
    // beside itself on another worker.
    if (!cancel.load()) Schedule();
  }
};

}  // namespace norvo

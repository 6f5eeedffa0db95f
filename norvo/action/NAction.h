// The base of every action and the scheduler: each SDK frame the front action of the queue is
// looked at once; if it may run it goes to a worker, otherwise back to the end of the queue.
#pragma once

#include <memory>
#include <type_traits>

#include "norvo/action/INAction.h"
#include "norvo/action/NThreadPool.h"
#include "norvo/util/NQueue.h"

namespace norvo {

class NAction : public INAction, public std::enable_shared_from_this<NAction> {
 public:
  /// The process-wide queue of waiting actions.
  static NQueue<std::shared_ptr<NAction>>& ActionQueue();
  /// The workers scheduled actions run on (at least four).
  static NThreadPool& Pool();

  void Schedule() override;
  void Cancel() override;

  /// Start-up hook after the first scene: polls the queue on every SDK frame.
  static void InitFAction();
  /// One scheduler pass (what the frame handler does). Main thread only.
  static void PollOnce();
  /// Stops the workers and empties the queue (SDK shutdown): work not started is dropped,
  /// running requests are aborted, other running work finishes first.
  static void Reset();
  /// True while Reset is stopping the workers; long transfers check it to end early.
  static bool ShuttingDown();
};

/// An action with a result.
template <class T>
class NActionOf : public NAction {
 public:
  /// The result of a finished run (T{} before).
  virtual T Result() const = 0;
};

template <class T>
using ActionBase = std::conditional_t<std::is_void_v<T>, NAction, NActionOf<T>>;

/// Actions that may always run.
template <class T = void>
class StartAction : public ActionBase<T>, public IStartAction, public IContinuableAction {
 public:
  bool CanInvoke() override { return true; }
  /// Runs now and gives the result; the failure is thrown.
  template <class U = T>
    requires(!std::is_void_v<U>)
  U InvokeAndGet() {
    this->Invoke();
    if (auto error = this->Exception()) std::rethrow_exception(error);
    return this->Result();
  }
};

}  // namespace norvo

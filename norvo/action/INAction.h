// The SDK's actions: small work objects kept in one queue and run on the thread pool.
#pragma once

#include <exception>

namespace norvo {

class INAction {
 public:
  virtual ~INAction() = default;
  /// The failure of the last run, or none.
  virtual std::exception_ptr Exception() const = 0;
  virtual bool Done() const = 0;
  /// Puts the action at the end of the action queue.
  virtual void Schedule() = 0;
  /// Takes the action out of the queue.
  virtual void Cancel() = 0;
  /// Runs the action now on the calling thread.
  virtual void Invoke() = 0;
  /// Whether it may run now.
  virtual bool CanInvoke() = 0;
};

/// Markers that classify actions.
class IContinuableAction {};
class IStartAction {};
class IChainAction {};
class IEndAction {};
class IFollowAction {};

}  // namespace norvo

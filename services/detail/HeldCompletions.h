// Completions of a test double: run on a thread of its own, as a real SDK's are, or kept while
// the test holds them and handed to that thread in order on Release.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "services/ads/detail/CallbackThread.h"

namespace services::detail {

/// Any thread.
class HeldCompletions {
 public:
  /// To the thread now, or kept while held.
  void Finish(std::function<void()> completion) {
    {
      std::lock_guard guard(lock);
      if (held) {
        waiting.push_back(std::move(completion));
        return;
      }
    }
    thread.Post(std::move(completion));
  }
  /// Completions finished while held wait for Release (ending the hold does not send them).
  void Hold(bool value) {
    std::lock_guard guard(lock);
    held = value;
  }
  void Release() {
    std::vector<std::function<void()>> ready;
    {
      std::lock_guard guard(lock);
      ready.swap(waiting);
    }
    for (auto& completion : ready) thread.Post(std::move(completion));
  }
  /// Returns once every completion handed to the thread so far has run.
  void WaitIdle() { thread.WaitIdle(); }

 private:
  std::mutex lock;  // guards held and waiting
  bool held = false;
  std::vector<std::function<void()>> waiting;
  CallbackThread thread;
};

}  // namespace services::detail

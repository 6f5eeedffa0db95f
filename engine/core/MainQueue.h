// One locked queue through which other threads hand work to the main thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainQueue {
 public:
  /// Any thread.
  void Post(std::function<void()> work);
  /// Main thread only: runs everything posted before the call, in order. Work posted while it
  /// runs waits for the next drain. Returns how many ran.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex queueLock;  // guards queue
  std::deque<std::function<void()>> queue;
};

}  // namespace engine

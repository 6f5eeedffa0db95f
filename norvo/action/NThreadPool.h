// A fixed set of worker threads running submitted work in order of submission.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace norvo {

class NThreadPool {
 public:
  explicit NThreadPool(int workers);
  /// Lets running work finish, drops work not started, joins the workers.
  ~NThreadPool();
  NThreadPool(const NThreadPool&) = delete;
  NThreadPool& operator=(const NThreadPool&) = delete;

  /// Any thread. Work that throws is caught and logged.
  void Submit(std::function<void()> work);
  /// Blocks until no work is queued or running (tests step frames against it).
  void WaitIdle();
  int Workers() const { return static_cast<int>(threads.size()); }

 private:
  void Run();

  std::mutex queueLock;  // guards queue, busy, stopping
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> queue;
  int busy = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace norvo

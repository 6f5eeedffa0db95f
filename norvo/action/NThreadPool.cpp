// The SDK's worker threads.
#include "norvo/action/NThreadPool.h"

#include "norvo/core/NorvoLog.h"

namespace norvo {

// Runs submitted callbacks on a fixed set of threads that share one queue. Submit appends under
// queueLock and wakes one worker, and Run takes from the front, so work starts in submission
// order. The destructor sets stopping, wakes all workers and joins them.
NThreadPool::NThreadPool(int workers) {
  for (int i = 0; i < workers; ++i) threads.emplace_back([this] { Run(); });
}

NThreadPool::~NThreadPool() {
  {
    std::lock_guard guard(queueLock);
    stopping = true;
  }
  wake.notify_all();
  for (auto& t : threads) t.join();
}

void NThreadPool::Submit(std::function<void()> work) {
  {
    std::lock_guard guard(queueLock);
    queue.push_back(std::move(work));
  }
  wake.notify_one();
}

void NThreadPool::WaitIdle() {
  std::unique_lock guard(queueLock);
  idle.wait(guard, [this] { return queue.empty() && busy == 0; });
}

void NThreadPool::Run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock guard(queueLock);
      wake.wait(guard, [this] { return stopping || !queue.empty(); });
      if (stopping) return;  // work not started yet is dropped
      work = std::move(queue.front());
      queue.pop_front();
      // Counted under the same lock that removes the item, so WaitIdle cannot see an empty queue
      // while the taken work is still uncounted.
      ++busy;
    }
    try {
      work();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
    {
      std::lock_guard guard(queueLock);
      --busy;
      if (queue.empty() && busy == 0) idle.notify_all();
    }
  }
}

}  // namespace norvo

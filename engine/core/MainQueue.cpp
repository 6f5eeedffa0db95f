// The locked hand-over queue from other threads to the main thread.
#include "engine/core/MainQueue.h"

#include "engine/core/Log.h"

namespace engine {

// Gathers work under a lock and runs it in batches on the draining thread; an item that throws a
// std::exception is logged and the rest still run.
void MainQueue::Post(std::function<void()> work) {
  std::lock_guard lock(queueLock);
  queue.push_back(std::move(work));
}

size_t MainQueue::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(queueLock);
    // Swapped out so the lock is free while work runs, which lets that work call Post without
    // deadlocking.
    batch.swap(queue);
  }
  for (auto& work : batch) {
    try {
      if (work) work();
    } catch (const std::exception& e) {
      log::Error("main-queue", "work handed to the main thread failed: {}", e.what());
    }
  }
  return batch.size();
}

size_t MainQueue::Pending() const {
  std::lock_guard lock(queueLock);
  return queue.size();
}

}  // namespace engine

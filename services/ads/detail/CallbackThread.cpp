// CallbackThread: a locked queue drained by one worker.
#include "services/ads/detail/CallbackThread.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace services::detail {

// Runs posted calls one at a time on a single worker, in the order they were posted. Post appends
// under the lock and wakes Run, which takes calls from the front and runs them with the lock
// released. The worker is the class's last member, so the mutex, conditions and queue it uses
// exist before it starts.
CallbackThread::CallbackThread(std::string category) : category(std::move(category)), worker([this] { Run(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard guard(lock);
    stopping = true;
    // Only waiting calls go; one already under way is finished, as the join below waits for it.
    calls.clear();
  }
  wake.notify_all();
  idle.notify_all();
  worker.join();
}

void CallbackThread::Post(std::function<void()> call) {
  {
    std::lock_guard guard(lock);
    if (stopping) return;
    calls.push_back(std::move(call));
  }
  wake.notify_one();
}

size_t CallbackThread::Pending() const {
  std::lock_guard guard(lock);
  return calls.size() + running;
}

void CallbackThread::WaitIdle() {
  std::unique_lock guard(lock);
  // Stopping ends the wait too, since dropped calls will never finish.
  idle.wait(guard, [this] { return stopping || (calls.empty() && running == 0); });
}

void CallbackThread::Run() {
  std::unique_lock guard(lock);
  while (true) {
    wake.wait(guard, [this] { return stopping || !calls.empty(); });
    if (stopping) return;
    std::function<void()> call = std::move(calls.front());
    calls.pop_front();
    // Keeps a call that has left the queue visible to Pending and WaitIdle until it ends.
    ++running;
    // A call may itself use Post, which needs this lock.
    guard.unlock();
    try {
      call();
    } catch (const std::exception& e) {
      engine::log::Error(category, "a call on the service's thread failed: {}", e.what());
    } catch (...) {
      engine::log::Error(category, "a call on the service's thread failed with an unknown error");
    }
    guard.lock();
    --running;
    if (calls.empty() && running == 0) idle.notify_all();
  }
}

}  // namespace services::detail

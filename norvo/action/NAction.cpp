// The action queue and its per-frame scheduler.
#include "norvo/action/NAction.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "norvo/core/NGameObj.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {

namespace {
std::mutex poolLock;  // guards pool and frameToken
std::unique_ptr<NThreadPool> pool;
int frameToken = 0;
std::atomic<bool> shuttingDown{false};
}  // namespace

bool NAction::ShuttingDown() { return shuttingDown.load(); }

NQueue<std::shared_ptr<NAction>>& NAction::ActionQueue() {
  static NQueue<std::shared_ptr<NAction>> queue;
  return queue;
}

NThreadPool& NAction::Pool() {
  std::lock_guard guard(poolLock);
  if (!pool) pool = std::make_unique<NThreadPool>(std::max(4, static_cast<int>(std::thread::hardware_concurrency() / 2)));
  return *pool;
}

void NAction::Schedule() { ActionQueue().Enqueue(shared_from_this()); }

void NAction::Cancel() { ActionQueue().Remove(shared_from_this()); }

void NAction::InitFAction() {
  {
    std::lock_guard guard(poolLock);
    if (frameToken != 0) NGameObj::OnUpdate().Unsubscribe(frameToken);
    frameToken = NGameObj::OnUpdate().Subscribe(&NAction::PollOnce);
  }
  Pool();
  CoreLogger::Instance().Info("NAction init complete");
}

void NAction::PollOnce() {
  auto next = ActionQueue().TryDequeue();
  if (!next) return;
  std::shared_ptr<NAction> action = std::move(*next);
  bool ready = false;
  try {
    ready = action->CanInvoke();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
    return;  // an action that cannot say whether it may run is dropped
  }
  if (!ready) {
    ActionQueue().Enqueue(std::move(action));
    return;
  }
  // The action is out of the queue while it runs, so it never runs twice at once.
  Pool().Submit([action] { action->Invoke(); });
}

void NAction::Reset() {
  shuttingDown.store(true);
  std::unique_ptr<NThreadPool> old;
  {
    std::lock_guard guard(poolLock);
    old = std::move(pool);
    frameToken = 0;
  }
  old.reset();  // joins the workers
  ActionQueue().Clear();
  shuttingDown.store(false);
}

}  // namespace norvo

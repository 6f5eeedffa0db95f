// The hand-over point between sent logs and the transport.
#include "norvo/analytics/NLogOutlet.h"

#include <deque>
#include <mutex>

namespace norvo {
namespace {

// Passes sent logs to the attached outlet, or holds them until one comes. Deliver and Attach
// choose under outletLock but call the outlet after releasing it, so an outlet may call back into
// these functions without deadlock.
std::mutex outletLock;  // guards outlet and held
std::shared_ptr<NLogOutlet> outlet;
std::deque<std::shared_ptr<IDataLog>> held;

void Pass(NLogOutlet& to, std::shared_ptr<IDataLog> log) {
  // Both queues share one log object; the move has to come last because it empties `log`.
  if (to.TestingOn()) to.EnqueueTest(log);
  to.Enqueue(std::move(log));
}

}  // namespace

void NLogOutlet::Attach(std::shared_ptr<NLogOutlet> next) {
  std::deque<std::shared_ptr<IDataLog>> waiting;
  {
    std::lock_guard guard(outletLock);
    outlet = next;
    // Detaching leaves the held logs in place for the next outlet.
    if (next) waiting.swap(held);
  }
  for (auto& log : waiting) Pass(*next, std::move(log));
}

void NLogOutlet::Deliver(std::shared_ptr<IDataLog> log) {
  std::shared_ptr<NLogOutlet> to;
  {
    std::lock_guard guard(outletLock);
    // This copy keeps the outlet alive through the call even if another thread detaches it.
    to = outlet;
    if (!to) {
      if (held.size() >= kHeldLimit) held.pop_front();
      held.push_back(std::move(log));
      return;
    }
  }
  Pass(*to, std::move(log));
}

std::vector<std::shared_ptr<IDataLog>> NLogOutlet::TakeHeld() {
  std::lock_guard guard(outletLock);
  std::vector<std::shared_ptr<IDataLog>> out(held.begin(), held.end());
  held.clear();
  return out;
}

}  // namespace norvo

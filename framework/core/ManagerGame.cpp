// The framework pump and its global lists.
#include "framework/core/ManagerGame.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "framework/core/Guarded.h"
#include "framework/timer/ManagerTimer.h"

namespace Lumo {
using detail::RunGuarded;

// Pumps the global lists once per call and lets callbacks change them meanwhile. The loops re-read
// the size, so an action or event added during its own walk runs in that walk, and an event
// deferred by an action goes out in the same pump. Timer groups are plain pointers that are never
// deleted here, so a group must be removed before it is destroyed.
void ManagerGame::AddTimer(ManagerTimer* timer) {
  VEXA_ASSERT(timer != nullptr, "AddTimer needs a timer group");
  if (std::find(listTimer.begin(), listTimer.end(), timer) == listTimer.end()) listTimer.push_back(timer);
}

void ManagerGame::RemoveTimer(ManagerTimer* timer) {
  auto it = std::find(listTimer.begin(), listTimer.end(), timer);
  if (it == listTimer.end()) return;
  if (pumpingTimers) {
    // Keep indices stable for the walk; the hole is closed after it.
    *it = nullptr;
    timerHoles = true;
  } else {
    listTimer.erase(it);
  }
}

void ManagerGame::Clear() {
  TIME_SCALE = 1;
  ManagerEvent::ClearEvent();
  listAction.clear();
  listEvent.clear();
  listTimer.clear();
}

void ManagerGame::Pump() {
  if (!listAction.empty()) {
    for (size_t i = 0; i < listAction.size(); ++i) {
      // Copied because the action may queue another and reallocate the vector, or call Clear and
      // empty it.
      std::function<void()> action = listAction[i];
      if (action) RunGuarded("a queued action", action);
    }
    listAction.clear();
  }
  if (!listEvent.empty()) {
    for (size_t i = 0; i < listEvent.size(); ++i) {
      // Copied for the same reason: the raise holds a reference to the argument while listeners
      // may defer more events.
      RaiseEventObject e = listEvent[i];
      RunGuarded("a deferred event", [&] { ManagerEvent::RaiseEvent(e.cmd, e.obj); });
    }
    listEvent.clear();
  }
  pumpingTimers = true;
  for (size_t i = 0; i < listTimer.size(); ++i) {
    // A null entry is a group that an earlier group's update removed during this walk.
    if (ManagerTimer* group = listTimer[i]) group->Update();
  }
  pumpingTimers = false;
  if (timerHoles) {
    std::erase(listTimer, nullptr);
    timerHoles = false;
  }
}

}  // namespace Lumo

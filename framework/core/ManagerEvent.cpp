// The event bus.
#include "framework/core/ManagerEvent.h"

#include "framework/core/ManagerGame.h"

namespace Lumo {

// Keeps a scene list and a permanent list of listeners and walks them in that order for a raised
// command. Register filters out null and repeated callbacks, and removals go through Drop, which
// parks the object while a raise is running. raiseDepth counts nested raises, and the parked
// objects are freed when it returns to zero.
void ManagerEvent::Register(List& list, EventCMD cmd, EventCallback cal) {
  if (cal.IsNull()) return;
  for (const auto& e : list) {
    if (e->cmd == cmd && e->callBack.SameAs(cal)) return;
  }
  list.push_back(std::make_unique<EventObject>(EventObject{cmd, std::move(cal)}));
}

void ManagerEvent::RegEvent(EventCMD cmd, EventCallback cal) { Register(listEvent, cmd, std::move(cal)); }

void ManagerEvent::RegEventCore(EventCMD cmd, EventCallback cal) { Register(listEventCore, cmd, std::move(cal)); }

void ManagerEvent::Drop(List& list, size_t index) {
  // Moving the unique_ptr leaves the object at its heap address, so a pointer held by a running
  // Raise stays valid after the slot is erased.
  if (raiseDepth > 0) removedDuringRaise.push_back(std::move(list[index]));
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

void ManagerEvent::Raise(List& list, EventCMD cmd, const EventArg& obj) {
  // By index, re-reading the length: listeners added during the raise are called in it, and a
  // removal moves the later entries down one place.
  for (size_t i = 0; i < list.size();) {
    // Points at the object, not at the slot: a callback that registers a listener may reallocate
    // the vector.
    EventObject* e = list[i].get();
    if (e->callBack.OwnerGone()) {
      Drop(list, i);
      // No increment here, because the next entry has just moved into index i.
      continue;
    }
    if (e->cmd == cmd) e->callBack(obj);
    ++i;
  }
}

void ManagerEvent::RaiseEvent(EventCMD cmd, const EventArg& obj) {
  ++raiseDepth;
  try {
    Raise(listEvent, cmd, obj);
    Raise(listEventCore, cmd, obj);
  } catch (...) {
    // The depth must also fall when a listener throws, or later raises would never reach zero and
    // parked listeners would pile up.
    if (--raiseDepth == 0) removedDuringRaise.clear();
    throw;
  }
  if (--raiseDepth == 0) removedDuringRaise.clear();
}

void ManagerEvent::RaiseEventNextFrame(EventCMD cmd, EventArg obj) {
  ManagerGame::ListEvent().push_back({cmd, std::move(obj)});
}

void ManagerEvent::RemoveEvent(EventCMD cmd, const EventCallback& cal) {
  for (size_t i = 0; i < listEvent.size();) {
    const EventObject& e = *listEvent[i];
    if (e.cmd == cmd && (cal.IsNull() || e.callBack.SameAs(cal))) {
      Drop(listEvent, i);
    } else {
      ++i;
    }
  }
}

void ManagerEvent::ClearEvent() {
  while (!listEvent.empty()) Drop(listEvent, listEvent.size() - 1);
}

}  // namespace Lumo

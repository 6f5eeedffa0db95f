// The event bus.
#include "framework/core/ManagerEvent.h"

#include <algorithm>
#include <iterator>

#include "framework/core/ManagerGame.h"

namespace Lumo {

// Keeps two listener lists, scene and permanent, and delivers each command through them on the
// caller's stack. RaiseEvent counts nesting in raiseDepth. While it is above zero, registrations
// go to the list's added queue and removals only set a flag, both marking pending. Compact settles
// that work once the outermost raise has ended, so a listener may register, remove or raise from
// inside its own call.
void ManagerEvent::Register(Listeners& list, EventCMD cmd, EventCallback cal) {
  if (cal.IsNull()) return;
  // A flagged entry does not count as a repeat, so a listener removed and registered again within
  // one raise gets a fresh entry at the end.
  auto same = [&](const EventObject& e) { return !e.removed && e.cmd == cmd && e.callBack.SameAs(cal); };
  if (std::any_of(list.entries.begin(), list.entries.end(), same)) return;
  if (std::any_of(list.added.begin(), list.added.end(), same)) return;
  if (raiseDepth > 0) {
    list.added.push_back(EventObject{cmd, false, std::move(cal)});
    pending = true;
  } else {
    list.entries.push_back(EventObject{cmd, false, std::move(cal)});
  }
}

void ManagerEvent::RegEvent(EventCMD cmd, EventCallback cal) { Register(listEvent, cmd, std::move(cal)); }

void ManagerEvent::RegEventCore(EventCMD cmd, EventCallback cal) { Register(listEventCore, cmd, std::move(cal)); }

void ManagerEvent::Drop(EventObject& e) {
  e.removed = true;
  pending = true;
}

// Does nothing inside a raise, so callers need not check. Flagged entries go first, then the added
// ones are appended, which keeps registration order.
void ManagerEvent::Compact() {
  if (!pending || raiseDepth > 0) return;
  for (Listeners* list : {&listEvent, &listEventCore}) {
    std::erase_if(list->entries, [](const EventObject& e) { return e.removed; });
    for (EventObject& e : list->added) {
      if (!e.removed) list->entries.push_back(std::move(e));
    }
    list->added.clear();
  }
  pending = false;
}

void ManagerEvent::Raise(Listeners& list, EventCMD cmd, const EventArg& obj) {
  auto deliver = [cmd, &obj](EventObject& e) {
    if (e.removed) return;
    // The owner is looked up once: a gone owner drops the listener (whatever its command), a
    // live one is handed to the call.
    engine::Object* owner = e.callBack.owner.Get();
    if (owner == nullptr && e.callBack.hasOwner) {
      Drop(e);
      return;
    }
    if (e.cmd == cmd) e.callBack.thunk(e.callBack, owner, obj);
  };
  // `entries` keeps its length during a raise; listeners added by the calls are reached in
  // `added`, by index, as it grows.
  EventObject* entries = list.entries.data();
  const size_t count = list.entries.size();
  for (size_t i = 0; i < count; ++i) deliver(entries[i]);
  if (list.added.empty()) return;
  for (size_t i = 0; i < list.added.size(); ++i) deliver(list.added[i]);
}

void ManagerEvent::RaiseEvent(EventCMD cmd, const EventArg& obj) {
  ++raiseDepth;
  try {
    Raise(listEvent, cmd, obj);
    // Tested after the scene listeners have run, so a permanent listener that one of them
    // registers still hears this command.
    if (!listEventCore.entries.empty() || !listEventCore.added.empty()) Raise(listEventCore, cmd, obj);
  } catch (...) {
    // A throwing listener ends the delivery. Without lowering the depth here, later registrations
    // would wait in added for good.
    --raiseDepth;
    Compact();
    throw;
  }
  if (--raiseDepth == 0 && pending) Compact();
}

void ManagerEvent::RaiseEventNextFrame(EventCMD cmd, EventArg obj) {
  ManagerGame::ListEvent().push_back({cmd, std::move(obj)});
}

void ManagerEvent::RemoveEvent(EventCMD cmd, const EventCallback& cal) {
  auto remove = [&](EventObject& e) {
    if (!e.removed && e.cmd == cmd && (cal.IsNull() || e.callBack.SameAs(cal))) Drop(e);
  };
  std::for_each(listEvent.entries.begin(), listEvent.entries.end(), remove);
  std::for_each(listEvent.added.begin(), listEvent.added.end(), remove);
  Compact();
}

// Called from a listener, this silences the scene listeners not yet reached, while permanent ones
// still get the command.
void ManagerEvent::ClearEvent() {
  for (EventObject& e : listEvent.entries) Drop(e);
  for (EventObject& e : listEvent.added) Drop(e);
  Compact();
}

}  // namespace Lumo

// The event bus: commands delivered synchronously to listeners in registration order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "framework/core/EventCMD.h"

namespace Lumo {

/// A listener: its owner's weak handle plus a method, or a plain function without an owner.
/// Two listeners with the same owner and method are equal; plain functions are never equal.
class EventCallback {
 public:
  EventCallback() = default;
  /// A plain function or lambda, with or without the argument.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, EventCallback> &&
                                              (std::is_invocable_v<F&, const EventArg&> || std::is_invocable_v<F&>)>>
  EventCallback(F&& fn) {  // NOLINT: lambdas convert implicitly
    if constexpr (std::is_invocable_v<F&, const EventArg&>) {
      call = std::function<void(const EventArg&)>(std::forward<F>(fn));
    } else {
      call = [f = std::forward<F>(fn)](const EventArg&) mutable { f(); };
    }
  }

  template <class T>
  static EventCallback Of(T* owner, void (T::*method)(const EventArg&)) {
    EventCallback cb;
    cb.owner = owner;
    cb.hasOwner = true;
    cb.methodKey = KeyOf(method);
    engine::Handle<T> h(owner);
    cb.call = [h, method](const EventArg& arg) {
      if (T* o = h.Get()) (o->*method)(arg);
    };
    return cb;
  }
  template <class T>
  static EventCallback Of(T* owner, void (T::*method)()) {
    EventCallback cb;
    cb.owner = owner;
    cb.hasOwner = true;
    cb.methodKey = KeyOf(method);
    engine::Handle<T> h(owner);
    cb.call = [h, method](const EventArg&) {
      if (T* o = h.Get()) (o->*method)();
    };
    return cb;
  }

  bool IsNull() const { return !call; }
  /// True for a listener whose owner has been destroyed.
  bool OwnerGone() const { return hasOwner && owner.Get() == nullptr; }
  bool SameAs(const EventCallback& other) const {
    return hasOwner && other.hasOwner && owner == other.owner && methodKey == other.methodKey;
  }
  void operator()(const EventArg& arg) const { call(arg); }

 private:
  template <class M>
  static std::string KeyOf(M method) {
    std::string key(typeid(M).name());
    key.append(reinterpret_cast<const char*>(&method), sizeof(method));
    return key;
  }
  std::function<void(const EventArg&)> call;
  engine::Handle<engine::Object> owner;
  bool hasOwner = false;
  std::string methodKey;
};

/// One listener.
struct EventObject {
  EventCMD cmd = EventCMD::EVENT_NONE;
  EventCallback callBack;
};

/// One deferred raise.
struct RaiseEventObject {
  EventCMD cmd = EventCMD::EVENT_NONE;
  EventArg obj;
};

/// Main thread only.
class ManagerEvent {
 public:
  /// A scene listener (dropped at the next scene change). Null callbacks and repeats are ignored.
  static void RegEvent(EventCMD cmd, EventCallback cal);
  /// A permanent listener, never dropped.
  static void RegEventCore(EventCMD cmd, EventCallback cal);
  /// Delivers now: scene listeners, then permanent ones, each in registration order.
  static void RaiseEvent(EventCMD cmd, const EventArg& obj = {});
  /// Delivers at the boot object's next pump, after its actions and before its timers.
  static void RaiseEventNextFrame(EventCMD cmd, EventArg obj = {});
  /// Removes scene listeners of `cmd` equal to `cal`, or all of `cmd` when `cal` is null.
  static void RemoveEvent(EventCMD cmd, const EventCallback& cal = {});
  /// Forgets every scene listener; permanent ones stay.
  static void ClearEvent();

  using List = std::vector<std::unique_ptr<EventObject>>;
  static const List& ListEvent() { return listEvent; }
  static const List& ListEventCore() { return listEventCore; }

 private:
  static void Register(List& list, EventCMD cmd, EventCallback cal);
  static void Raise(List& list, EventCMD cmd, const EventArg& obj);
  static void Drop(List& list, size_t index);
  static inline List listEvent;
  static inline List listEventCore;
  // Listeners removed while a raise runs stay alive here until the outermost raise ends,
  // so a callback that removes itself is not destroyed under its own feet.
  static inline List removedDuringRaise;
  static inline int raiseDepth = 0;
};

}  // namespace Lumo

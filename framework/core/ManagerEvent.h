// The event bus: commands delivered synchronously to listeners in registration order.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <typeinfo>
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
    if (call) thunk = &CallPlain;
  }

  template <class T>
  static EventCallback Of(T* owner, void (T::*method)(const EventArg&)) {
    return OfMethod(owner, method);
  }
  template <class T>
  static EventCallback Of(T* owner, void (T::*method)()) {
    return OfMethod(owner, method);
  }

  bool IsNull() const { return thunk == nullptr; }
  /// True for a listener whose owner has been destroyed.
  bool OwnerGone() const { return hasOwner && owner.Get() == nullptr; }
  bool SameAs(const EventCallback& other) const {
    return hasOwner && other.hasOwner && owner == other.owner && *methodType == *other.methodType &&
           std::memcmp(method, other.method, sizeof(method)) == 0;
  }
  /// Calls the listener unless its owner is gone.
  void operator()(const EventArg& arg) const {
    if (thunk == nullptr) throw std::bad_function_call();
    engine::Object* o = owner.Get();
    if (hasOwner && o == nullptr) return;
    thunk(*this, o, arg);
  }

 private:
  friend class ManagerEvent;
  using Thunk = void (*)(const EventCallback&, engine::Object* owner, const EventArg& arg);
  /// The stored bytes of a method pointer: two words for every class in this ABI.
  using MethodBytes = unsigned char[2 * sizeof(void*)];

  template <class T, class M>
  static EventCallback OfMethod(T* owner, M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes), "a method pointer does not fit the listener");
    EventCallback cb;
    cb.owner = owner;
    cb.hasOwner = true;
    cb.methodType = &typeid(M);
    std::memcpy(cb.method, &method, sizeof(M));
    cb.thunk = &CallMethod<T, M>;
    return cb;
  }
  // The owner is checked by the caller, once.
  template <class T, class M>
  static void CallMethod(const EventCallback& cb, engine::Object* owner, const EventArg& arg) {
    M m;
    std::memcpy(&m, cb.method, sizeof(M));
    T* o = static_cast<T*>(owner);
    if constexpr (std::is_invocable_v<M, T*, const EventArg&>) {
      (o->*m)(arg);
    } else {
      (o->*m)();
    }
  }
  static void CallPlain(const EventCallback& cb, engine::Object*, const EventArg& arg) { cb.call(arg); }

  // What the walk reads first, then what only plain functions and comparisons need.
  engine::Handle<engine::Object> owner;
  Thunk thunk = nullptr;
  MethodBytes method{};
  bool hasOwner = false;
  const std::type_info* methodType = nullptr;
  std::function<void(const EventArg&)> call;
};

/// One listener.
struct EventObject {
  EventCMD cmd = EventCMD::EVENT_NONE;
  /// Removed during a raise: skipped from then on, and erased once the outermost raise ends.
  bool removed = false;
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

  /// The listeners in registration order, as they stand outside a raise.
  using List = std::vector<EventObject>;
  static const List& ListEvent() { return listEvent.entries; }
  static const List& ListEventCore() { return listEventCore.entries; }

 private:
  // Nothing moves or is erased while a raise runs, so a running listener (and what it captured)
  // stays where it is: removals are flagged, and listeners registered during a raise wait in
  // `added` (whose entries never move) until the outermost raise ends.
  struct Listeners {
    List entries;
    std::deque<EventObject> added;
  };
  static void Register(Listeners& list, EventCMD cmd, EventCallback cal);
  static void Raise(Listeners& list, EventCMD cmd, const EventArg& obj);
  static void Drop(EventObject& e);
  /// Outside a raise: erases flagged listeners and appends those added during the raise.
  static void Compact();
  static inline Listeners listEvent;
  static inline Listeners listEventCore;
  static inline int raiseDepth = 0;
  static inline bool pending = false;  // something waits for Compact()
};

}  // namespace Lumo

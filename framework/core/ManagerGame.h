// The framework's global lists (main-thread actions, deferred events, timer groups) and the pump
// that the boot object runs over them each frame.
#pragma once

#include <functional>
#include <vector>

#include "framework/core/ManagerEvent.h"

namespace Lumo {

class ManagerTimer;

/// Main thread only.
class ManagerGame {
 public:
  /// Game-speed factor of the framework's scaled frame time; Clear resets it to 1.
  static inline float TIME_SCALE = 1;

  static std::vector<std::function<void()>>& ListAction() { return listAction; }
  static std::vector<RaiseEventObject>& ListEvent() { return listEvent; }
  /// Registered timer groups; an entry is null while a group removed during the pump waits to go.
  static const std::vector<ManagerTimer*>& ListTimer() { return listTimer; }

  /// Registers a group once; later calls do nothing.
  static void AddTimer(ManagerTimer* timer);
  static void RemoveTimer(ManagerTimer* timer);
  /// Before every scene change: time scale back to 1, scene listeners, actions, deferred events
  /// and timer groups dropped without running.
  static void Clear();

  static void InitSDK() {}
  static void InitAdsIAP() { isInitialized = true; }
  static void LogInServices() {}
  static bool IsInitialized() { return isInitialized; }

  /// One frame of the pump: actions, then deferred events, then every timer group.
  static void Pump();

 private:
  static inline std::vector<std::function<void()>> listAction;
  static inline std::vector<RaiseEventObject> listEvent;
  static inline std::vector<ManagerTimer*> listTimer;
  static inline bool isInitialized = false;
  static inline bool pumpingTimers = false;
  static inline bool timerHoles = false;
};

}  // namespace Lumo

// The base of everything a grab hand can act on. The hand calls OnInteractive when it arrives;
// the object ends the interaction, at once or later, with DoneInteractive, which sends the hand
// home. Until then the hand stays out and cannot be fired again.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/timer/ManagerTimer.h"

namespace Lumo {

class ControlHand;

/// Main thread only.
class HandInteractive : public engine::Component {
 public:
  /// Optional grip point: the hand snaps there when it arrives.
  engine::Handle<engine::Node> InteractivePoint;
  std::unique_ptr<ManagerTimer> managerTimer = std::make_unique<ManagerTimer>(false);
  /// The hand the current (or last) interaction began with.
  engine::Handle<ControlHand> controlHand;

  /// The base remembers the hand and snaps it to the grip point; every override calls it first.
  virtual void OnInteractive(ControlHand& c);
  /// Sends home the hand the interaction began with.
  virtual void DoneInteractive();
  /// True while an interaction runs; a hand that arrives meanwhile is sent straight home and
  /// the running one keeps its hand.
  virtual bool IsBusy() const { return false; }

 protected:
  /// The component of this node that `cache` names, looked up when the cache is empty.
  template <class T>
  T* Cached(engine::Handle<T>& cache) {
    if (cache.Get() == nullptr) cache = GetComponent<T>();
    return cache.Get();
  }
};

}  // namespace Lumo

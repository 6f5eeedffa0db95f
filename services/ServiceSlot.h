// How game code reaches the world's instance of an outside service and how a test puts its own
// double in its place: one world system per service interface holding a shared pointer. Every
// interface has a function XOf(world): the instance in the slot, else the local stand-in (made
// on first use, in the slot or, for the ad SDKs that are world systems themselves, as a system).
//
//   services::RemoteConfigOf(world).FetchAsync(...);                   // game code
//   services::Install<services::RemoteConfigService>(world, scripted); // a test, before the game starts
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace services {

/// A service that has work to finish on the app's quit path (lines still to be written).
class FinishesAtQuit {
 public:
  virtual ~FinishesAtQuit() = default;
  virtual void FinishAtQuit() = 0;
};

/// Set by the app for runs whose frames must not depend on the machine's speed (headless,
/// recorded, replayed): each frame, every service waits until what its threads were handed has
/// been handed on, so an answer always reaches the game in the same frame. Main thread only.
inline bool settleEachFrame = false;

/// A service whose waits run on the app's clock: each frame's unscaled time (simulated time in a
/// headless run), so a latency means the same game time however fast the run goes.
class FollowsAppClock {
 public:
  virtual ~FollowsAppClock() = default;
  /// Main thread, once a frame.
  virtual void Advance(double seconds) = 0;
  /// Main thread, after Advance while `settleEachFrame` is set: returns once the calls the
  /// service's threads hold have run.
  virtual void Settle() {}
};

/// The world's instance of one service. Main thread only.
template <class Service>
class ServiceSlot : public engine::System {
 public:
  using Factory = std::function<std::shared_ptr<Service>(engine::World&)>;

  explicit ServiceSlot(engine::World& world) : world(world) {}

  /// The installed instance, else the one `makeLocal` gives, made once.
  Service& Get(const Factory& makeLocal) { return *Shared(makeLocal); }
  std::shared_ptr<Service> Shared(const Factory& makeLocal) {
    if (service == nullptr) service = makeLocal(world);
    return service;
  }
  /// Replaces the instance; the old one is released (the caller may still hold it).
  void Install(std::shared_ptr<Service> replacement) { service = std::move(replacement); }
  /// The instance in use, or null before the first use.
  Service* Current() const { return service.get(); }

  void OnFrame(engine::World& w) override {
    if (auto* timed = dynamic_cast<FollowsAppClock*>(service.get())) {
      timed->Advance(w.Time().unscaledDeltaTime);
      if (settleEachFrame) timed->Settle();
    }
  }
  void OnQuit(engine::World&) override {
    if (auto* finishing = dynamic_cast<FinishesAtQuit*>(service.get())) finishing->FinishAtQuit();
  }

 private:
  engine::World& world;
  std::shared_ptr<Service> service;
};

/// Main thread only. From now on the world's instance of `Service` is `replacement` (null: the
/// local stand-in again). Install before the code that keeps the interface (a controller) is made.
template <class Service>
void Install(engine::World& world, std::shared_ptr<Service> replacement) {
  world.GetSystem<ServiceSlot<Service>>().Install(std::move(replacement));
}

/// The instance in `Service`'s slot (installed, or made there on first use), or null.
template <class Service>
Service* InstalledOf(engine::World& world) {
  ServiceSlot<Service>* slot = world.FindSystem<ServiceSlot<Service>>();
  return slot != nullptr ? slot->Current() : nullptr;
}

}  // namespace services

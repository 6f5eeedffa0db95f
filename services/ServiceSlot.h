// How game code reaches the world's instance of an outside service and how a test puts its own
// double in its place: one world system per service holding a shared pointer. The first use
// makes the local stand-in; Install replaces whatever is there.
//
//   services::RemoteConfigOf(world).FetchAsync(...);                 // game code
//   services::InstallRemoteConfig(world, scripted);                  // a test, before the game starts
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/System.h"

namespace engine {
class World;
}

namespace services {

/// A service that has work to finish on the app's quit path (lines still to be written).
class FinishesAtQuit {
 public:
  virtual ~FinishesAtQuit() = default;
  virtual void FinishAtQuit() = 0;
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

  void OnQuit(engine::World&) override {
    if (auto* finishing = dynamic_cast<FinishesAtQuit*>(service.get())) finishing->FinishAtQuit();
  }

 private:
  engine::World& world;
  std::shared_ptr<Service> service;
};

}  // namespace services

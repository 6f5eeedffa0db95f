// How game code finds an outside SDK's stand-in, and how a test puts a double of its own in its
// place: every SDK interface has a function XOf(world) that returns the double installed in that
// world, else the world's local stand-in (made on first use).
#pragma once

#include <memory>
#include <utility>

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace services {

/// The double installed in a world for the interface I; empty unless a test installed one.
template <class I>
class Installed : public engine::System {
 public:
  explicit Installed(engine::World&) {}
  std::shared_ptr<I> instance;
};

/// Main thread only. From now on I's XOf(world) returns `double_` (null: the local stand-in
/// again). Install before the code that keeps the interface (an ad controller) is made.
template <class I>
void Install(engine::World& world, std::shared_ptr<I> double_) {
  world.GetSystem<Installed<I>>().instance = std::move(double_);
}

/// The installed double of I, or null.
template <class I>
I* InstalledOf(engine::World& world) {
  Installed<I>* slot = world.FindSystem<Installed<I>>();
  return slot != nullptr ? slot->instance.get() : nullptr;
}

}  // namespace services

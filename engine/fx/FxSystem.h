// Advances every active particle system each frame, on game time or, per system, real time.
#pragma once

#include <vector>

#include "engine/core/System.h"

namespace engine {

class ParticleSystem;
class World;

class FxSystem : public System {
 public:
  explicit FxSystem(World&) {}
  int Order() const override { return 150; }
  void OnFrame(World& world) override;

  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  /// The active particle systems, for the renderer.
  const std::vector<ParticleSystem*>& ParticleSystems() const { return systems; }

 private:
  std::vector<ParticleSystem*> systems;
  std::vector<ParticleSystem*> snapshot;
};

}  // namespace engine

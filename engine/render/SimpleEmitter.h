// A small fountain of particles for scenes that need a few sparks without the full effects
// system: it spawns at a steady rate, moves particles under gravity and fades them out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleRenderer.h"

namespace engine {

class SimpleEmitter : public Component, public ParticleSource {
 public:
  float rate = 30;
  float lifetime = 1.2f;
  float speed = 3;
  /// Degrees off straight up.
  float spread = 20;
  float size = 0.15f;
  float gravity = 4;
  Color startColor{1, 0.8f, 0.3f, 1};
  Color endColor{1, 0.2f, 0.05f, 0};
  int maxParticles = 200;

  void OnFrame() override;
  size_t ParticleCount() const override { return particles.size(); }
  ParticleView Particle(size_t index) const override;

 private:
  struct State {
    Vec3 position;
    Vec3 velocity;
    float age;
  };
  float Random();
  std::vector<State> particles;
  float pending = 0;
  uint32_t seed = 12345;
};

}  // namespace engine

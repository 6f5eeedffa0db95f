// The fountain's simulation, stepped with the frame's scaled time and a fixed random seed.
#include "engine/render/SimpleEmitter.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/World.h"

namespace engine {

// Simulates particles on the CPU: OnFrame ages, moves, expires and spawns them, and Particle turns
// one into its look for drawing. Random advances the emitter's own seed and divides its top 24
// bits by 2^24, giving 0 up to but not including 1.
float SimpleEmitter::Random() {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void SimpleEmitter::OnFrame() {
  float dt = static_cast<float>(GetWorld().Time().deltaTime);
  for (State& p : particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [&](const State& p) { return p.age >= lifetime; });
  // Fractions carry over: rate 30 at 1/60 s adds 0.5, so one particle spawns every second frame.
  pending += rate * dt;
  Vec3 origin = GetNode().Position();
  while (pending >= 1 && static_cast<int>(particles.size()) < maxParticles) {
    pending -= 1;
    float tilt = glm::radians(spread) * Random();
    float around = glm::two_pi<float>() * Random();
    Vec3 dir(std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around));
    particles.push_back({origin, dir * speed * (0.7f + 0.3f * Random()), 0});
  }
  // At the cap the backlog is dropped, so freed slots do not bring a burst.
  if (pending >= 1) pending = 0;
}

ParticleView SimpleEmitter::Particle(size_t index) const {
  const State& p = particles.at(index);
  float t = lifetime > 0 ? p.age / lifetime : 1;
  return {p.position, size * (1 - 0.5f * t), startColor + (endColor - startColor) * t, p.age * 90};
}

}  // namespace engine

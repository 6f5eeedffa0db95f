// A particle effect's simulation: emission over a duration, particle ages, motion and colour, and
// the "stopped" moment gameplay waits on. The same headless as in a window; the renderer only reads
// Particles().
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/ParticleSource.h"

namespace engine {

/// The live particles, one entry per particle in each list (world space).
struct ParticleBuffer {
  std::vector<Vec3> positions;
  std::vector<Vec3> velocities;
  std::vector<float> sizes;
  std::vector<Color> colors;
  std::vector<float> ages;
  std::vector<float> lifetimes;
  size_t Count() const { return positions.size(); }
};

class ParticleSystem : public Component, public ParticleSource {
 public:
  // Settings (scene fields).
  /// Seconds of emission per cycle.
  float duration = 1.0f;
  bool loop = false;
  /// Plays each time the component becomes active.
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  Color startColor{1, 1, 1, 1};
  /// Colour a particle fades to by the end of its life.
  Color endColor{1, 1, 1, 0};
  /// Particles per second while emitting.
  float emissionRate = 10.0f;
  /// Particles emitted at once at the start of each cycle.
  int burstCount = 0;
  int maxParticles = 100;
  /// Multiplier of the world's gravity (9.81 down).
  float gravityModifier = 0.0f;
  /// Half-angle in degrees of the cone, around the node's up axis, particles leave along.
  float coneAngle = 25.0f;
  bool unscaledTime = false;
  /// Random seed; 0 takes one from the object's id.
  uint32_t seed = 0;

  /// Starts emitting from the beginning (and the particle systems of the children, when asked).
  void Play(bool withChildren = true);
  /// Stops emitting; the live particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  bool IsEmitting() const { return emitting; }
  /// Emitting or with live particles.
  bool IsAlive(bool withChildren = true) const;
  /// Seconds into the current cycle.
  float Time() const { return cycleTime; }
  const ParticleBuffer& Particles() const { return particles; }
  size_t ParticleCount() const override { return particles.Count(); }
  ParticleView Particle(size_t index) const override {
    return {particles.positions[index], particles.sizes[index], particles.colors[index], 0.0f};
  }

  /// Called once each time the system has stopped emitting and its last particle has died.
  void SetStoppedCallback(std::function<void()> callback) { onStopped = std::move(callback); }

  /// Advances by `dt` seconds (the FxSystem calls it each frame).
  void Simulate(float dt);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& call);
  void Emit(float age);
  void Kill(size_t index);
  void SettleIfStopped();

  ParticleBuffer particles;
  std::function<void()> onStopped;
  std::minstd_rand random;
  bool emitting = false;
  bool alive = false;  // has emitted or held particles since the last stop report
  float delayLeft = 0;
  float cycleTime = 0;
  int emittedThisCycle = 0;
  bool burstDone = false;
};

}  // namespace engine

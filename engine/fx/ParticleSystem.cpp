// ParticleSystem: emission timeline, particle motion and the stop report.
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"

namespace engine {

namespace {
// Runs a particle effect on the CPU: a cycle clock decides when particles are born, and parallel
// lists carry their motion and colour. Activation registers the component with FxSystem, whose
// frame step calls Simulate; that moves the old particles first, then emits new ones, then checks
// whether the effect has finished. Play, Stop and Clear change the same state between steps. The
// stop callback is reached only through SettleIfStopped, so a path that ends emission or empties
// the lists must call it if the end is to be reported.
constexpr float kGravity = 9.81f;
}

void ParticleSystem::OnCreate() {
  // Seeded once at creation, not in Play, so a replay continues the random sequence instead of
  // repeating it. The final OR makes an id-based seed odd, hence never zero.
  random.seed(seed != 0 ? seed : static_cast<uint32_t>(Id() * 2654435761u) | 1u);
}

void ParticleSystem::OnActivate() {
  GetWorld().GetSystem<FxSystem>().Add(*this);
  // Only this system is started.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDeactivate() {
  if (auto* system = GetWorld().FindSystem<FxSystem>()) system->Remove(*this);
  // A deactivated effect is gone at once, as pooled effects expect; that is not a stop to report.
  emitting = false;
  alive = false;
  particles = ParticleBuffer{};
}

// The systems are gathered into a local list before any call, because a call may run a stop
// callback.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
  if (!withChildren) {
    call(*this);
    return;
  }
  std::vector<ParticleSystem*> all;
  GetNode().GetComponentsInChildren<ParticleSystem>(all, true);
  for (ParticleSystem* p : all) call(*p);
}

// Rewinds the timeline but keeps live particles. Setting alive lets Simulate run and arms one new
// stop report.
void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.emitting = true;
    p.alive = true;
    p.delayLeft = p.startDelay;
    p.cycleTime = 0;
    p.emittedThisCycle = 0;
    p.burstDone = false;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
    p.emitting = false;
    // Clear already settles the system here, as emitting is false by now. The second settle then
    // finds alive false, or emitting true if the callback restarted it, so one stop is not
    // reported twice.
    if (clear) p.Clear(false);
    p.SettleIfStopped();
  });
}

// During emission this only empties the lists: the cycle clock runs on and no stop is reported.
void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.particles = ParticleBuffer{};
    p.SettleIfStopped();
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A system waiting out its start delay counts as alive, since Play sets emitting at once.
  if (emitting || particles.Count() > 0) return true;
  if (!withChildren) return false;
  std::vector<ParticleSystem*> all;
  GetNode().GetComponentsInChildren<ParticleSystem>(all, true);
  return std::any_of(all.begin(), all.end(), [](const ParticleSystem* p) { return p->emitting || p->particles.Count() > 0; });
}

// The age is how long ago within this step the particle was born. At the limit the birth is
// dropped, and the caller still counts it, so it is not made up later.
void ParticleSystem::Emit(float age) {
  if (static_cast<int>(particles.Count()) >= maxParticles) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A direction inside the cone around the node's up axis.
  const float spread = glm::radians(coneAngle) * std::sqrt(unit(random));
  // The square root above keeps directions from bunching at the axis: with a 25 degree cone, a
  // draw of 0.25 gives a spread of 12.5 degrees.
  const float turn = glm::two_pi<float>() * unit(random);
  const Vec3 local(std::sin(spread) * std::cos(turn), std::cos(spread), std::sin(spread) * std::sin(turn));
  const Vec3 velocity = GetNode().TransformDirection(local) * startSpeed;
  const Vec3 g(0.0f, -kGravity * gravityModifier, 0.0f);
  // Places the particle where it would be after its age, at constant acceleration. With no
  // gravity, speed 2 and age 0.1 it starts 0.2 units out.
  particles.positions.push_back(GetNode().Position() + velocity * age + 0.5f * g * age * age);
  particles.velocities.push_back(velocity + g * age);
  particles.sizes.push_back(startSize);
  particles.colors.push_back(startColor);
  particles.ages.push_back(age);
  particles.lifetimes.push_back(startLifetime);
}

// Overwrites the entry with the last one and shortens every list, so removal is cheap but order is
// lost and an index does not keep naming the same particle. The buffer must not be empty.
void ParticleSystem::Kill(size_t i) {
  const size_t last = particles.Count() - 1;
  particles.positions[i] = particles.positions[last];
  particles.velocities[i] = particles.velocities[last];
  particles.sizes[i] = particles.sizes[last];
  particles.colors[i] = particles.colors[last];
  particles.ages[i] = particles.ages[last];
  particles.lifetimes[i] = particles.lifetimes[last];
  particles.positions.pop_back();
  particles.velocities.pop_back();
  particles.sizes.pop_back();
  particles.colors.pop_back();
  particles.ages.pop_back();
  particles.lifetimes.pop_back();
}

void ParticleSystem::Simulate(float dt) {
  if (!alive || dt <= 0.0f) return;
  const Vec3 g(0.0f, -kGravity * gravityModifier, 0.0f);
  // Runs backwards so that the entry Kill moves into slot i has already been advanced in this
  // step.
  for (size_t i = particles.Count(); i-- > 0;) {
    particles.ages[i] += dt;
    if (particles.ages[i] >= particles.lifetimes[i]) {
      Kill(i);
      continue;
    }
    particles.velocities[i] += g * dt;
    particles.positions[i] += particles.velocities[i] * dt;
    const float life = particles.lifetimes[i] > 0 ? particles.ages[i] / particles.lifetimes[i] : 1.0f;
    // Worked out from the settings by age: at a quarter of its life, alpha going from 1 to 0
    // stands at 0.75.
    particles.colors[i] = startColor + (endColor - startColor) * life;
  }

  // Holds the part of the frame not yet spent. With dt 0.1 and 0.03 of delay left, 0.07 remains
  // for emission.
  float step = dt;
  if (emitting && delayLeft > 0.0f) {
    const float wait = std::min(delayLeft, step);
    delayLeft -= wait;
    step -= wait;
  }
  // Emission follows the cycle clock; a particle born part-way through this step is already that old.
  while (emitting && step > 0.0f && delayLeft <= 0.0f) {
    const float cycleLeft = duration - cycleTime;
    // Stops at the cycle's end, so a long frame is split over several passes. The clamp covers a
    // duration lowered below the current clock.
    const float advance = std::min(step, std::max(cycleLeft, 0.0f));
    const float start = cycleTime;
    cycleTime += advance;
    step -= advance;
    if (!burstDone) {
      burstDone = true;
      // Burst particles are born at the cycle's start, so their age is this pass's advance plus
      // the time still left in the frame.
      for (int b = 0; b < burstCount; ++b) Emit(cycleTime - start + step);
    }
    if (emissionRate > 0.0f) {
      // Counts births due since the cycle began, so fractions carry over between frames. At rate
      // 10 and clock 0.25, two are due, born at 0.1 and 0.2. The small addition keeps rounding
      // from delaying a birth that falls exactly on the clock.
      const int due = static_cast<int>(std::floor(cycleTime * emissionRate + 1e-4f));
      for (; emittedThisCycle < due; ++emittedThisCycle) {
        const float born = static_cast<float>(emittedThisCycle + 1) / emissionRate;
        Emit(std::max(0.0f, cycleTime - born) + step);
      }
    }
    if (cycleTime >= duration) {
      if (!loop) {
        emitting = false;
        break;
      }
      cycleTime = 0;
      emittedThisCycle = 0;
      burstDone = false;
      if (advance <= 0.0f && step > 0.0f && duration <= 0.0f) break;  // a zero-length loop emits once a frame
    }
  }
  // Comes after both loops, so particles born in the last step hold the report back and the
  // callback can change the lists freely.
  SettleIfStopped();
}

void ParticleSystem::SettleIfStopped() {
  if (!alive || emitting || particles.Count() > 0) return;
  // Cleared before the callback, so that a Play inside it sets alive again and is not undone.
  alive = false;
  if (onStopped) {
    auto callback = onStopped;  // the callback may replace itself
    callback();
  }
}

}  // namespace engine

// FxSystem: the per-frame particle advance.
#include "engine/fx/FxSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void FxSystem::Add(ParticleSystem& system) {
  if (std::find(systems.begin(), systems.end(), &system) == systems.end()) systems.push_back(&system);
}

void FxSystem::Remove(ParticleSystem& system) {
  systems.erase(std::remove(systems.begin(), systems.end(), &system), systems.end());
}

void FxSystem::OnFrame(World& world) {
  const float scaled = static_cast<float>(world.Time().deltaTime);
  const float real = static_cast<float>(world.Time().unscaledDeltaTime);
  // Stopped callbacks may deactivate systems; those stay allocated until the end of the frame.
  snapshot = systems;
  for (ParticleSystem* p : snapshot) {
    if (!p->IsActiveAndEnabled()) continue;
    p->Simulate(p->unscaledTime ? real : scaled);
  }
}

}  // namespace engine

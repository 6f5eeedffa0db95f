// AnimatorSystem: the per-frame advance.
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
  if (std::find(animators.begin(), animators.end(), &animator) == animators.end()) animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  animators.erase(std::remove(animators.begin(), animators.end(), &animator), animators.end());
}

void AnimatorSystem::OnFrame(World& world) {
  const float scaled = static_cast<float>(world.Time().deltaTime);
  const float real = static_cast<float>(world.Time().unscaledDeltaTime);
  // Event handlers may deactivate animators; those drop out of `animators` but stay allocated
  // until the end of the frame, so the snapshot is safe to walk with a check.
  snapshot = animators;
  for (Animator* a : snapshot) {
    if (!a->IsActiveAndEnabled()) continue;
    const float dt = a->unscaledTime ? real : scaled;
    if (dt > 0.0f) a->Advance(dt);
  }
}

}  // namespace engine

// Registers the animation components with the scene-file registry.
#pragma once

namespace engine {

/// Animator and AnimationEvents; safe to call more than once.
void RegisterAnimComponents();

}  // namespace engine

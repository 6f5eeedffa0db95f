// Registers the effect components with the scene-file registry.
#pragma once

namespace engine {

/// ParticleSystem and Light; safe to call more than once.
void RegisterFxComponents();

}  // namespace engine

// A pooled particle effect with an optional light: placed, played and lit in one call.
#pragma once

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/components/IdComponent.h"
#include "framework/effects/FxLight.h"

namespace Lumo {

class FxParticle : public Fx {
 public:
  engine::Handle<engine::ParticleSystem> fx;
  engine::Handle<FxLight> fxLight;

  using Fx::Init;
  /// Activates, moves to `p`, plays the particles and starts the light.
  virtual void Init(const engine::Vec3& p);
};

}  // namespace Lumo

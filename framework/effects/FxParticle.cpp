// Starting a particle effect.
#include "framework/effects/FxParticle.h"

namespace Lumo {

void FxParticle::Init(const engine::Vec3& p) {
  GetNode().SetActive(true);
  GetNode().SetPosition(p);
  if (engine::ParticleSystem* particles = fx.Get()) particles->Play();
  EzFx::Init(fxLight.Get());
}

}  // namespace Lumo

// Registration of the effect components.
#include "engine/fx/FxComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/Light.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

// Ties two effect component types to the names and field names that scene data uses for them. Each
// Field call pairs a text name with a member pointer, so a setting left out of the chain is not
// registered here.
void RegisterFxComponents() {
  auto& registry = ComponentRegistry::Global();
  // The particle entry is registered first and stands as the marker for the whole function, so a
  // second call returns before it registers either type again.
  if (registry.Find("ParticleSystem") != nullptr) return;
  registry.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("unscaledTime", &ParticleSystem::unscaledTime)
      .Field("seed", &ParticleSystem::seed);
  // The component's enable switch is not among these fields; Radiance reads it through
  // IsActiveAndEnabled.
  registry.Register<Light>("Light")
      .Field("kind", &Light::kind)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows);
}

}  // namespace engine

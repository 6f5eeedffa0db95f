// A visual projectile driven by its rigid body: it flies, bursts on its first collision or at
// the end of its life, and goes once the burst has shown.
#pragma once

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/effects/FxParticle.h"

namespace Lumo {

class FxProjectile : public FxParticle {
 public:
  // Scene fields.
  float moveSpeed = 10;
  float timeLife = 2;
  float timeHide = 0.5f;
  engine::Handle<engine::ParticleSystem> fxCollision;

  bool IsHiding = false;
  float timerLife = -1;
  float timerHide = -1;

  engine::Rigidbody* RBody();
  /// Shows the effect at `p` and sends it along `v` at moveSpeed.
  void Init(const engine::Vec3& p, const engine::Vec3& v);
  /// Stops, bursts and fades the light; once per flight.
  void Hide() override;

  void OnFrame() override;
  void OnContactBegin(const engine::Collision& contact) override;

 private:
  engine::Handle<engine::Rigidbody> rBody;
};

}  // namespace Lumo

// FxProjectile: flight, burst and the two clocks.
#include "game/combat/FxProjectile.h"

#include "framework/util/Ez.h"
#include "game/unit/UnitSignal.h"

namespace Lumo {

// Runs a visual shot on two clocks, where a negative value means stopped. Init sets the velocity
// and starts timerLife; a contact or the end of timeLife calls Hide, which stops the body, plays
// the burst and starts timerHide. When that passes timeHide, the node is switched off.
engine::Rigidbody* FxProjectile::RBody() {
  if (rBody.Get() == nullptr) rBody = GetComponent<engine::Rigidbody>();
  return rBody.Get();
}

void FxProjectile::Init(const engine::Vec3& p, const engine::Vec3& v) {
  FxParticle::Init(p);
  if (engine::Rigidbody* body = RBody()) body->SetVelocity(Normalised(v) * moveSpeed);
  // A reused object may still have the last flight's burst switched on.
  if (engine::ParticleSystem* c = fxCollision.Get()) c->GetNode().SetActive(false);
  IsHiding = false;
  timerLife = 0;
  timerHide = -1;
}

void FxProjectile::OnFrame() {
  const float dt = Ez::TimeMod();
  if (timerLife >= 0) {
    timerLife += dt;
    // Hide sets timerHide to 0, so the second clock already counts this frame's dt below.
    if (timerLife > timeLife) Hide();
  }
  if (timerHide >= 0) {
    timerHide += dt;
    if (timerHide > timeHide) {
      timerHide = -1;
      GetNode().SetActive(false);
    }
  }
}

void FxProjectile::OnContactBegin(const engine::Collision& /*contact*/) { Hide(); }

void FxProjectile::Hide() {
  // Further contacts during the burst would otherwise replay it and set timerHide back to 0,
  // keeping the node on longer.
  if (IsHiding) return;
  IsHiding = true;
  if (engine::Rigidbody* body = RBody()) body->SetVelocity(engine::Vec3(0.0f));
  if (engine::ParticleSystem* ps = fx.Get()) ps->Stop();
  EzFx::Hide(fxLight.Get());
  if (engine::ParticleSystem* c = fxCollision.Get()) {
    c->GetNode().SetActive(true);
    c->Play();
  }
  timerLife = -1;
  timerHide = 0;
}

}  // namespace Lumo

// TrapTNT: the one blast.
#include "game/level/traps/TrapTNT.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "framework/sound/ManagerSound.h"
#include "game/combat/UnitGetHit.h"

namespace Lumo {

void TrapTNT::OnTriggerBegin(engine::Collider& other) { Explode(other.GetNode().Parent()); }

void TrapTNT::Explode(engine::Node* victim) {
  if (isExpls) return;
  isExpls = true;
  engine::log::Info("level", "{} went off", GetNode().Path());
  if (engine::Node* w = warning.Get()) w->SetActive(false);
  if (engine::ParticleSystem* ps = psExplose.Get()) {
    ps->GetNode().SetActive(true);
    ps->Play();
  }
  if (engine::Node* v = visual.Get()) v->SetActive(false);
  if (ManagerSound* sound = ManagerSound::Instance.Get(); sound != nullptr && !sound->aExplosion.empty()) {
    ManagerSound::PlaySound(sound->aExplosion);
  }
  // A crate, a bullet or anything else without a hit component sets it off and is left alone.
  if (victim == nullptr) return;
  if (UnitGetHit* hit = victim->GetComponent<UnitGetHit>()) hit->SetDead();
}

}  // namespace Lumo

// AttackListener: the explosion's stop ends the attack object.
#include "game/combat/AttackListener.h"

#include "engine/fx/ParticleSystem.h"
#include "game/combat/Attack.h"

namespace Lumo {

// Switches the attack object off when the particle system on this node stops. The parent lookup
// runs only if the scene set no attack, and the callback holds a handle, so a stop after the
// listener is gone does nothing.
void AttackListener::OnCreate() {
  if (attack.Get() == nullptr) attack = GetNode().GetComponentInParent<Attack>();
  auto* ps = GetComponent<engine::ParticleSystem>();
  if (ps == nullptr) return;
  engine::Handle<AttackListener> self(this);
  ps->SetStoppedCallback([self] {
    AttackListener* l = self.Get();
    Attack* a = l != nullptr ? l->attack.Get() : nullptr;
    if (a != nullptr) a->GetNode().SetActive(false);
  });
}

}  // namespace Lumo

// TrapStrokes: resting positions, the delayed loop, strokes and the contact kill.
#include "game/level/traps/TrapStrokes.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/TransformTweens.h"
#include "framework/sound/ManagerSound.h"
#include "game/combat/UnitGetHit.h"

namespace Lumo {

// Gives the two-armed traps their start, their stroke tween and their kill on contact. OnStart
// stores the parts' resting positions, then schedules the derived trap's Attack, which builds its
// loop from Stroke. Contacts go to KillPlayerTouched, which checks the tag before it plays the
// sound or kills.
void KillPlayerTouched(const engine::Collision& contact) {
  engine::Node& other = contact.GetNode();
  if (!other.CompareTag("Player")) return;
  // The sound is optional: without a manager or a clip only the sound is skipped, and the kill
  // below still runs.
  if (ManagerSound* sound = ManagerSound::Instance.Get(); sound != nullptr && !sound->aTrapHit.empty()) {
    ManagerSound::PlaySound(sound->aTrapHit);
  }
  if (UnitGetHit* hit = other.GetComponent<UnitGetHit>()) hit->SetDead();
}

void TrapStrokes::OnStart() {
  if (engine::Node* l = leftPart.Get()) lLocalPos = l->LocalPosition();
  if (engine::Node* r = rightPart.Get()) rLocalPos = r->LocalPosition();
  // The delayed call goes through a handle, so it does nothing if the trap is gone by then.
  engine::Handle<TrapStrokes> self(this);
  Invoke("Attack", 1, [self] {
    if (TrapStrokes* t = self.Get()) t->Attack();
  });
}

void TrapStrokes::OnContactBegin(const engine::Collision& contact) { KillPlayerTouched(contact); }

engine::TweenHandle TrapStrokes::Stroke(engine::Node& part, const engine::Vec3& to, float duration) {
  return engine::tween::LocalMove(part, to, duration).SetEase(engine::Ease::InOutQuad);
}

}  // namespace Lumo

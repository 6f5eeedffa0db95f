// ClawElectric: the start and the end of the claw's work.
#include "game/level/doors/ClawElectric.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "game/hands/IronStair.h"

namespace Lumo {

void ClawElectric::OnStart() {
  DoorElectric::OnStart();
  if (engine::Animator* a = anim.Get()) {
    // The animator stays off until OpenDoor finds a charged hand, so the claw does not move by
    // itself.
    a->SetEnabled(false);
    engine::Handle<ClawElectric> self(this);
    // Registered under this component as owner, which is the key OnDestroyed uses to take the
    // callback off again.
    engine::AnimationEvents::On(a->GetNode()).Register(GapEvent, *this, [self] {
      if (ClawElectric* c = self.Get()) c->DoneGap();
    });
  }
}

void ClawElectric::OnDestroyed() {
  if (engine::Animator* a = anim.Get()) {
    if (auto* events = a->GetNode().GetComponent<engine::AnimationEvents>()) events->Unregister(*this);
  }
  DoorElectric::OnDestroyed();
}

// Does not call DoneOpenDoor, so `isOpen` is not set here. An uncharged hand skips the start but
// still reaches DoneInteractive.
void ClawElectric::OpenDoor() {
  if (HandCharged()) {
    if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
    if (engine::Node* icon = iconElecHand.Get()) icon->SetActive(false);
  }
  DoneInteractive();
}

void ClawElectric::DoneGap() {
  // The animation can pass its event again; the crate and the stair are handled the first time
  // only.
  if (isDone) return;
  isDone = true;
  if (engine::Node* icon = iconHand.Get()) icon->SetActive(true);
  engine::Node* b = box.Get();
  engine::Node* p = point.Get();
  if (b != nullptr && p != nullptr) b->SetParent(p, true);
  if (IronStair* stair = doorCol.Get()) stair->canMove = true;
}

}  // namespace Lumo

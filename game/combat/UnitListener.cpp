// UnitListener: the animation events' handlers.
#include "game/combat/UnitListener.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/combat/UnitAttack.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitAnimation.h"
#include "game/unit/UnitSeams.h"

namespace Lumo {

namespace {
// Receives the animation clips' named events and forwards them: steps and landings to the sound
// manager, climbing to the unit's ClimbSeam, attack moments to its UnitAttack, and the end of
// death to the unit's node. OnCreate registers the handlers by name. Owner and Attack find the
// unit and its attack when needed and keep the result in the scene handles, and a handler whose
// receiver is absent does nothing.
ClimbSeam* ClimbOf(Lumo::Unit* u) {
  if (u == nullptr) return nullptr;
  for (const auto& c : u->GetNode().Components()) {
    // The cast finds any component class derived from ClimbSeam; the first in component order is
    // used.
    if (auto* seam = dynamic_cast<ClimbSeam*>(c.get())) return seam;
  }
  return nullptr;
}
}  // namespace

void UnitListener::OnCreate() {
  auto& events = engine::AnimationEvents::On(GetNode());
  // These strings are the names the events are delivered under, so they must match those in the
  // clips. The handlers are virtual, so an override is reached through the same registration.
  events.Register("OnFootStep", *this, [this] { OnFootStep(); });
  events.Register("OnLanding", *this, [this] { OnLanding(); });
  events.Register("OnClimbUp", *this, [this] { OnClimbUp(); });
  events.Register("OnClimbDone", *this, [this] { OnClimbDone(); });
  events.Register("OnAttackEvent", *this, [this] { OnAttackEvent(); });
  events.Register("OnDoneAttack", *this, [this] { OnDoneAttack(); });
  events.Register("OnDoneDead", *this, [this] { OnDoneDead(); });
}

Lumo::Unit* UnitListener::Owner() {
  // Looks up only when the handle is empty, so a unit set in the scene wins, and a handle whose
  // unit has gone is looked up afresh.
  if (unit.Get() == nullptr) unit = GetNode().GetComponentInParent<Lumo::Unit>();
  return unit.Get();
}

UnitAttack* UnitListener::Attack() {
  if (uAttack.Get() == nullptr) {
    if (Lumo::Unit* u = Owner()) uAttack = u->GetComponent<UnitAttack>();
  }
  return uAttack.Get();
}

void UnitListener::OnFootStep() {
  ManagerSound* s = ManagerSound::Instance.Get();
  const std::string clip = s != nullptr ? Ez::GetRandom(s->aFootstep) : std::string();
  if (!clip.empty()) ManagerSound::PlaySound(clip);
}

void UnitListener::OnLanding() {
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aLanding.empty()) ManagerSound::PlaySound(s->aLanding);
}

void UnitListener::OnClimbUp() {
  if (ClimbSeam* c = ClimbOf(Owner())) c->ClimbUp();
}

void UnitListener::OnClimbDone() {
  if (ClimbSeam* c = ClimbOf(Owner())) c->OffClimb();
}

void UnitListener::OnAttackEvent() {
  if (UnitAttack* a = Attack()) a->OnAttackEvent();
}

void UnitListener::OnDoneAttack() {
  // Reset before the attack is told: ending it runs ActionDone, which could start a new attack and
  // set the parameter to 1, and a later reset would wipe that out.
  if (auto* anim = GetComponent<engine::Animator>()) anim->SetInt(UnitAnimation::HashAttack(), 0);
  if (UnitAttack* a = Attack()) a->OnDoneAttack();
}

void UnitListener::OnDoneDead() {
  if (Lumo::Unit* u = Owner()) u->GetNode().SetActive(false);
}

}  // namespace Lumo

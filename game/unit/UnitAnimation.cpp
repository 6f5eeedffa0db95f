// UnitAnimation: the shared parameter ids and the plays.
#include "game/unit/UnitAnimation.h"

#include "game/unit/Unit.h"

namespace Lumo {

namespace {
// Puts a unit's animation requests through to its animator and does nothing when there is none.
// Parameter ids come from Cached, which fills a shared slot on the first request, so later calls
// from any unit skip the name lookup.
int Cached(int& slot, const char* name) {
  if (slot == -1) slot = engine::Animator::NameToId(name);
  return slot;
}
// The slots are plain ints without a lock, so the Hash functions belong on one thread.
int hashMove = -1, hashRun = -1, hashAttack = -1, hashAttackType = -1, hashDisable = -1, hashDead = -1,
    hashAim = -1, hashUp = -1;
}  // namespace

int UnitAnimation::HashMove() { return Cached(hashMove, "IsMoving"); }
int UnitAnimation::HashRun() { return Cached(hashRun, "IsRunning"); }
int UnitAnimation::HashAttack() { return Cached(hashAttack, "Attack"); }
int UnitAnimation::HashAttackType() { return Cached(hashAttackType, "AttackType"); }
int UnitAnimation::HashDisable() { return Cached(hashDisable, "Disable"); }
int UnitAnimation::HashDead() { return Cached(hashDead, "Dead"); }
int UnitAnimation::HashAim() { return Cached(hashAim, "IsAim"); }
int UnitAnimation::HashUp() { return Cached(hashUp, "IsUp"); }

engine::Animator* UnitAnimation::Anim() {
  // An empty handle triggers a new lookup, so an animator added later is still found; a node
  // without one repeats the lookup on each call.
  if (anim.Get() == nullptr) anim = GetComponent<engine::Animator>();
  return anim.Get();
}

void UnitAnimation::Init(Lumo::Unit* u, UnitProperty* /*uAttack*/) { unit = u; }

void UnitAnimation::PlayAttack(int /*id*/) {}

void UnitAnimation::SetMoving(bool value) {
  if (engine::Animator* a = Anim()) a->SetBool(HashMove(), value);
}

void UnitAnimation::PlayJump() {
  if (engine::Animator* a = Anim()) a->CrossFadeInFixedTime("Jump", 0.1f);
}

}  // namespace Lumo

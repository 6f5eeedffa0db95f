// UnitAttack: starting attacks, the crosshair aim and the end of an attack.
#include "game/combat/UnitAttack.h"

#include "engine/core/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/sound/ManagerSound.h"
#include "game/combat/Weapon.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

// Carries a unit's attack from the signal to its end. Attack checks the current weapon, stores the
// signal's aim data, arms the weapon and starts the animation; OnAttackEvent later settles a
// crosshair aim and passes the blow to the weapon, and OnDoneAttack closes the action. These steps
// share currentWeapon and signalAttack, so without a current weapon, which InitWeapon normally
// sets, no attack starts.
bool UnitAttack::OnSignal(Lumo::Unit* /*u*/, UnitSignal signal, const SignalArg& e) {
  if (signal != UnitSignal::Attack) return false;
  Attack(e);
  return true;
}

void UnitAttack::InitWeapon(const std::vector<engine::Handle<UnitWeapon>>& list) {
  listWeapons.clear();
  for (const auto& h : list) {
    // Entries that are gone or are not a Weapon are dropped, so the list may end up shorter than
    // the one given, or empty.
    if (auto* w = dynamic_cast<Weapon*>(h.Get())) listWeapons.emplace_back(w);
  }
  currentWeapon = listWeapons.empty() ? engine::Handle<Weapon>() : listWeapons.front();
}

void UnitAttack::Attack(const SignalArg& e) {
  Weapon* w = currentWeapon.Get();
  if (w == nullptr || !w->ReadyToAttack()) return;
  if (const SignalAttack* s = std::any_cast<SignalAttack>(&e)) {
    signalAttack = *s;
  } else {
    // Clears the data of the previous attack; otherwise an old crosshair aim would steer this one.
    signalAttack.reset();
  }
  // Arms the cooldown, so a second Attack signal is turned away by ReadyToAttack while it runs.
  AimWeapon(*w);
  if (ManagerSound* s = ManagerSound::Instance.Get(); s != nullptr && !s->aMonsterScream.empty()) {
    ManagerSound::PlaySound(s->aMonsterScream);
  }
  PlayAnim();
}

void UnitAttack::AimWeapon(Weapon& w) { w.Attack(LayerAttack); }

void UnitAttack::OnAttackEvent() {
  Weapon* w = currentWeapon.Get();
  if (w == nullptr) return;
  if (signalAttack && signalAttack->Type == SignalAttackType::CROSSHAIR) {
    if (engine::Camera* cam = engine::Camera::Main(GetWorld())) {
      const engine::Ray ray = cam->ScreenPointToRay(
          engine::Vec2(static_cast<float>(cam->PixelWidth() / 2), static_cast<float>(cam->PixelHeight() / 2)));
      engine::QueryFilter filter;
      filter.mask = LayerAttack;
      filter.includeTriggers = true;  // hit boxes are triggers
      auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
      if (physics.Raycast(ray.origin, ray.direction, 1000.0f, raycastHit, filter)) {
        w->TargetPos = raycastHit.point;
      } else {
        // With nothing hit, the aim is a point 1000 units along the view ray. Without a main
        // camera the aim set by AimWeapon stays.
        w->TargetPos = ray.origin + Normalised(ray.direction) * 1000.0f;
      }
    }
  }
  w->OnAttackEvent();
}

void UnitAttack::OnDoneAttack() {
  if (Weapon* w = currentWeapon.Get()) w->OnDoneAttack();
  Lumo::Unit* u = Unit();
  if (u != nullptr && u->ActionDone) {
    auto done = u->ActionDone;  // the call may replace it
    done();
  }
}

void UnitAttack::PlayAnim() {
  Lumo::Unit* u = Unit();
  UnitAnimation* anim = u != nullptr ? u->UnitAnim() : nullptr;
  // UnitListener::OnDoneAttack sets this parameter back to 0.
  if (engine::Animator* a = anim != nullptr ? anim->Anim() : nullptr) a->SetInt(UnitAnimation::HashAttack(), 1);
}

}  // namespace Lumo

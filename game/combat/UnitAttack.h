// A unit's attacking property: on Attack it starts its current weapon's attack and the attack
// animation, whose events then land the blow and end it.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/unit/UnitProperty.h"

namespace Lumo {

class Weapon;

class UnitAttack : public UnitProperty {
 public:
  // Scene fields.
  /// The layers of the units this one attacks.
  engine::LayerMask LayerAttack;

  std::vector<engine::Handle<Weapon>> listWeapons;
  engine::Handle<Weapon> currentWeapon;
  std::optional<SignalAttack> signalAttack;
  engine::RaycastHit raycastHit;

  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
  /// Keeps the unit's weapons; the first becomes the current one.
  void InitWeapon(const std::vector<engine::Handle<UnitWeapon>>& list) override;
  /// Starts an attack unless there is no weapon or its cooldown runs.
  virtual void Attack(const SignalArg& e);
  /// The blow lands: a crosshair attack aims through the screen's centre first.
  virtual void OnAttackEvent();
  /// The attack animation ended: the weapon is told, then the AI action ends.
  virtual void OnDoneAttack();
  virtual void PlayAnim();

 protected:
  /// Aims the weapon and arms its cooldown; here straight ahead.
  virtual void AimWeapon(Weapon& w);
};

}  // namespace Lumo

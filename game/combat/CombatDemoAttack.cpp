// CombatDemoAttack: aiming at the target.
#include "game/combat/CombatDemoAttack.h"

#include <cmath>

#include "game/combat/Weapon.h"

namespace Lumo {

// Turns the unit's visual to its target and attacks that target, or falls back to the automatic
// aim when either is missing.
void CombatDemoAttack::AimWeapon(Weapon& w) {
  Lumo::Unit* target = Target.Get();
  Lumo::Unit* self = Unit();
  if (target == nullptr || self == nullptr) {
    UnitAttackAuto::AimWeapon(w);
    return;
  }
  const engine::Vec3 to = target->Position() - self->Position();
  // A target straight above or below gives no heading, so the old one stays.
  if (std::abs(to.x) + std::abs(to.z) > 1e-4f) {
    // Yaw is measured from +z: a target along +x gives 90 degrees.
    self->Visual()->SetRotation(engine::QuatFromEuler(engine::Vec3(0, glm::degrees(std::atan2(to.x, to.z)), 0)));
  }
  w.Attack(LayerAttack, target);
}

}  // namespace Lumo

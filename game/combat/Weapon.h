// A unit's weapon: its numbers, its cooldown, where its attacks start and where they aim; at the
// attack moment it raises EVENT_ATTACK with the request.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "framework/data/WeaponStats.h"
#include "framework/timer/ManagerTimer.h"
#include "game/combat/DataEventAttack.h"
#include "game/unit/UnitWeapon.h"

namespace Lumo {

class Weapon : public UnitWeapon {
 public:
  static constexpr const char* KEY_ATTACK = "ATTACK";

  // Scene fields: ID (inherited) and the hand.
  engine::Handle<engine::Node> nHand;

  WeaponStats Stats;
  engine::Handle<Lumo::Unit> unit;
  std::unique_ptr<ManagerTimer> managerTimer = std::make_unique<ManagerTimer>(false);
  engine::Vec3 TargetPos{0.0f};
  engine::Handle<Lumo::Unit> uTarget;
  engine::LayerMask layerTarget;

  /// Where attacks start: `nHand`, or the weapon's own node.
  virtual engine::Vec3 HandPosition() const;
  engine::Task<bool> Init(int32_t id, Lumo::Unit* u) override;
  virtual void OnInitialized() {}
  /// True when `pos` is within AttackRange + `radius` of the hand.
  virtual bool OnRange(const engine::Vec3& pos, float radius) const;
  /// Aims straight ahead (horizontally from the owner through the hand), arms the cooldown.
  virtual void Attack(engine::LayerMask layer);
  /// Aims at the target's body and remembers it.
  virtual void Attack(engine::LayerMask layer, Lumo::Unit* targetUnit);
  /// Aims at a point.
  virtual void Attack(engine::LayerMask layer, const engine::Vec3& targetPos);
  /// The request for this attack moment, built on first ask.
  virtual const Lumo::DataEventAttack& DataEventAttack();
  /// A uniform 0.8 ... 1.0 times AttackDamage times the owner's ATK, truncated.
  virtual int32_t CalDamage();
  /// Raises EVENT_ATTACK with the request, then forgets it.
  virtual void OnAttackEvent();
  virtual void OnDoneAttack() {}

  /// Seconds left on the cooldown; 0 when ready.
  float TimeWaitForAttack();
  bool ReadyToAttack();

 private:
  void Arm(engine::LayerMask layer);
  std::optional<Lumo::DataEventAttack> dataEventAttack;
};

}  // namespace Lumo

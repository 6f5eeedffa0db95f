// An attacking property that finds its own target: the nearest active unit in sight on its
// attack layers. Its queries answer the unit's behaviour tree.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/combat/UnitAttack.h"

namespace Lumo {

class UnitAttackAuto : public UnitAttack {
 public:
  // Scene fields.
  float VisionRange = 5;

  engine::Handle<Lumo::Unit> Target;
  std::vector<engine::Handle<Lumo::Unit>> listTarget;
  int hits = 0;
  /// Most units one look finds.
  static constexpr size_t kMaxHits = 10;
  std::vector<engine::RaycastHit> arrHits;
  float d = 0;
  float min = 0;
  std::vector<engine::Handle<Weapon>> listWeaponsReady;

  void OnCreate() override;
  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;

  /// Picks the nearest active unit within VisionRange on LayerAttack (ties keep the earlier),
  /// as each is weighed by Consider; never the unit itself.
  virtual void FindTargets();
  /// Lists the weapons whose cooldown is over; true if any.
  virtual bool IsReadyToAttack();
  /// Some weapon reaches the target's hit box.
  virtual bool IsOnRange();
  /// The longest reach of the weapons; 0 with none.
  virtual float MaxAttackRange();
  /// A target and a ready weapon in reach of it, which becomes the current weapon.
  virtual bool CheckWeapon();
  bool IsTargetValid() const;

  /// Where the target's hit box stands and how wide it is.
  static void HitBoxOf(Lumo::Unit& target, engine::Vec3& position, float& radius);

 protected:
  /// How a unit in sight counts, in hit order: `Take` ends the look with it, `Skip` passes it by.
  enum class Weigh { Nearest, Take, Skip };
  virtual Weigh Consider(Lumo::Unit& /*u*/) { return Weigh::Nearest; }
  /// Fills listTarget with the active units on LayerAttack within VisionRange, in hit order;
  /// never the unit itself, whose hit box answers when its layer is one it attacks.
  void CollectInSight();
};

}  // namespace Lumo

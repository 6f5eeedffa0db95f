// Drives a unit's animator on its "nAnim" child: parameter ids looked up once for every unit,
// attack and jump plays.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Unit;
class UnitProperty;

class UnitAnimation : public engine::Component {
 public:
  // Animator parameter ids, shared by every unit; -1 until first asked for.
  static int HashMove();
  static int HashRun();
  static int HashAttack();
  static int HashAttackType();
  static int HashDisable();
  static int HashDead();
  static int HashAim();
  static int HashUp();

  /// The animator on the same node, looked up on first use; null when there is none.
  engine::Animator* Anim();

  virtual void Init(Lumo::Unit* u, UnitProperty* uAttack);
  /// No effect here; units with several attack animations pick one.
  virtual void PlayAttack(int id);
  /// Cross-fades to "Jump" over 0.1 s.
  virtual void PlayJump();
  /// Sets the animator's "IsMoving" flag; nothing without an animator.
  void SetMoving(bool value);

  engine::Handle<Lumo::Unit> unit;

 private:
  engine::Handle<engine::Animator> anim;
};

}  // namespace Lumo

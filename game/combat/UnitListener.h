// On a unit's animated model: the animation clips' events (steps, landing, climbing, the attack
// moment and end, the end of death) handed to the unit and its attack.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Unit;
class UnitAttack;

class UnitListener : public engine::Component {
 public:
  // Scene fields; when not set, the unit above and its attack.
  engine::Handle<Lumo::Unit> unit;
  engine::Handle<UnitAttack> uAttack;

  virtual void OnFootStep();
  virtual void OnLanding();
  virtual void OnClimbUp();
  virtual void OnClimbDone();
  virtual void OnAttackEvent();
  virtual void OnDoneAttack();
  virtual void OnDoneDead();

  void OnCreate() override;

 private:
  Lumo::Unit* Owner();
  UnitAttack* Attack();
};

}  // namespace Lumo

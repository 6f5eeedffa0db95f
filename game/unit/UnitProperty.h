// The base of every unit behaviour component: disabled when created, switched on by the unit's
// start, offered the unit's signals in component order.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/unit/Unit.h"

namespace Lumo {

class UnitProperty : public engine::Component {
 public:
  /// The Unit on the same node, looked up on first use.
  Lumo::Unit* Unit();

  void OnCreate() override;
  /// Switches the property on; the unit calls it from its start.
  virtual void Init();
  /// Takes the signal (true) or lets later properties see it (false).
  virtual bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e);
  /// The unit's weapons, handed over after Init; only attacking properties keep them.
  virtual void InitWeapon(const std::vector<engine::Handle<UnitWeapon>>& /*list*/) {}

 protected:
  engine::Handle<Lumo::Unit> unit;
};

}  // namespace Lumo

// A roamer's walking property: FindTarget picks the next roam point, MoveToTarget walks to a
// point scattered around it when a complete path leads there.
#pragma once

#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "framework/timer/ManagerTimer.h"
#include "game/unit/UnitProperty.h"

namespace Lumo {

class UnitBot;

class BotMove : public UnitProperty {
 public:
  // Scene fields.
  /// Scatter around the target point.
  float radius = 1;

  engine::Handle<engine::NavAgent> navMeshAgent;
  /// The point heading for.
  engine::Handle<engine::Node> Target;
  ManagerTimer m;

  engine::NavAgent* Agent();
  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
  void FindTarget();
  void MoveToTarget();

 private:
  UnitBot* Bot();
  void SetAnimMoving(bool value);
};

}  // namespace Lumo

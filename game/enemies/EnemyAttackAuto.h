// An enemy's attacking property: it picks the player whenever the player can be walked to, else
// the nearest other unit in sight; reaching the target stops its navigation agent until the
// attack is done.
#pragma once

#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "game/combat/UnitAttackAuto.h"

namespace Lumo {

class EnemyAttackAuto : public UnitAttackAuto {
 public:
  engine::NavHit navMeshHit;

  /// The unit's navigation agent, looked up on first use.
  engine::NavAgent* Agent();

  void OnCreate() override;
  /// As the base; when a weapon reaches the target the agent is stopped.
  bool IsOnRange() override;
  /// A target that can be walked to, itself or at the enemy's own height.
  virtual bool CanMoveToTarget();
  /// The blow lands, with the enemy's attack sound.
  void OnAttackEvent() override;
  /// The attack ends (and with it the task); the agent may move again.
  void OnDoneAttack() override;

 protected:
  /// A player that can be walked to is taken at once, one that cannot is passed by; the other
  /// units compete on distance.
  Weigh Consider(Lumo::Unit& u) override;

  engine::Handle<engine::NavAgent> agent;
};

}  // namespace Lumo

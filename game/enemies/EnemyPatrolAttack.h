// The patrol's attacking property: the nearest unit in sight (reachable or not) is its target,
// reaching it pauses the patrol, and the end of the attack takes the patrol up again.
#pragma once

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "game/enemies/EnemyAttackAuto.h"

namespace Lumo {

class EnemyPatrol;

class EnemyPatrolAttack : public EnemyAttackAuto {
 public:
  // Scene fields.
  engine::Handle<engine::ParticleSystem> psAttack;

  engine::Handle<EnemyPatrol> enemy;
  /// The EnemyPatrol on the same node, looked up on first use.
  EnemyPatrol* Patrol();

  /// As the base; when a weapon reaches the target the patrol stops where it is.
  bool IsOnRange() override;
  void OnAttackEvent() override;
  void OnDoneAttack() override;

 protected:
  /// The nearest active unit in sight, the player too, reachable or not: a patrol never walks there.
  Weigh Consider(Lumo::Unit& /*u*/) override { return Weigh::Nearest; }
};

}  // namespace Lumo

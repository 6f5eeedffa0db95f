// An enemy's walking property: MoveToTarget walks to the attacking property's target while it
// can be reached (with the chase music while that is the player), GoRandom walks to a random
// mesh point near home.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "game/unit/UnitProperty.h"

namespace Lumo {

class UnitAttackAuto;

class EnemyMove : public UnitProperty {
 public:
  // Scene fields.
  /// How far from home a wander may lead.
  float radius = 10;
  /// A chase sound for the scene to name; the music switch does not use it.
  std::string aChasePlayer;

  engine::Handle<engine::NavAgent> navMeshAgent;
  engine::Handle<UnitAttackAuto> unitAttackAuto;
  /// Home, where the enemy stood when it started.
  engine::Vec3 localPos{0.0f};
  /// The player while this enemy chases it.
  engine::Handle<Lumo::Unit> lastTarget;
  /// The agent has further to go than its stopping distance.
  bool isMoving = false;
  engine::NavHit navMeshHit;

  engine::NavAgent* Agent();
  UnitAttackAuto* AttackAuto();

  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
  /// Walks to the target, or where it stands at the enemy's height; gives up on it otherwise.
  void MoveToTarget();
  /// Walks to a random mesh point within `radius` of home, unless still on the way somewhere.
  void GoRandom();

  void OnStart() override;
  void OnFrame() override;
  /// A chase ends with the enemy.
  void OnDeactivate() override;

 private:
  /// The music for what is chased now: the chase music for the player, the normal music after it.
  void FollowMusic(Lumo::Unit* target);
  void SetAnimMoving(bool value);
};

}  // namespace Lumo

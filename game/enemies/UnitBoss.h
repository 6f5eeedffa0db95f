// The boss: it turns to the player every frame and, while its tree lets it, runs after the player
// over the navigation mesh; when the player cannot be reached the tree sends it to wander, and it
// reports back as soon as a path opens. Its tree calls Idle, GoRandom, SetCanMove and Attack and
// asks HasValidPathToPlayer and CanAttackToPlayer.
#pragma once

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "game/unit/Unit.h"

namespace engine {
class BtTask;
}

namespace Lumo {

class UnitBoss : public Unit {
 public:
  /// How far a wander point may lie, and how many draws it gets before the boss stays put.
  static constexpr float WanderRadius = 8;
  static constexpr int WanderTries = 10;
  /// A new point this close to the agent's destination does not re-target it.
  static constexpr float RetargetDistance = 0.5f;
  /// Beyond the agent's stopping distance by this much, the boss still closes in.
  static constexpr float CatchUpMargin = 0.3f;
  static constexpr float AttackReach = 0.5f;

  // Scene fields.
  engine::Handle<engine::Node> player;
  /// The scene's own number; the agent's stopping distance is the one that counts.
  float stoppingDistance = 2;
  /// Turn rate factor.
  float rotationSpeed = 5;
  float attackCooldown = 2;
  /// How far from a point the navigation mesh may be looked for.
  float navMeshCheckRadius = 2;
  /// Optional; the animator on "nAnim" when not set.
  engine::Handle<engine::Animator> animator;

  engine::Handle<engine::NavAgent> agent;
  float lastAttackTime = -std::numeric_limits<float>::infinity();
  /// The current wander point.
  engine::Vec3 targetPos{0.0f};
  bool isGoRandom = false;
  /// Chasing is allowed.
  bool canMove = false;

  engine::NavAgent* Agent();
  engine::Animator* Anim();

  /// Chasing stops; so do the running and attacking poses (and the chase music, if it was the last).
  void Idle();
  /// Sets off to a random mesh point within 8 m; the wander ends (and with it the tree's task)
  /// when the player can be reached or the point is reached, or at once when there is none.
  void GoRandom();
  /// Ends a wander and lets the boss chase, with the chase music.
  void SetCanMove();
  /// The boss harms through its kill volume; the tree's Attack does nothing.
  void Attack() {}
  /// Within 0.5 of the player.
  bool CanAttackToPlayer() const;
  /// A complete path from the boss to the player.
  bool HasValidPathToPlayer();
  /// Turns towards `p` on the level, by the frame's share of `rotationSpeed`.
  void RotateTowardPlayer(const engine::Vec3& p);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  void ChaseStep();
  void WanderCheck();
  void EndWander();
  /// Points the agent at `point` unless its destination is already within RetargetDistance.
  void Retarget(const engine::Vec3& point);
  void SetPose(bool running, bool attacking);
  bool sentOnce = false;
};

}  // namespace Lumo

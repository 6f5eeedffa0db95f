// EnemyMove: chasing with the music that goes with it, wandering, and the moving flag.
#include "game/enemies/EnemyMove.h"

#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/combat/UnitAttackAuto.h"
#include "game/enemies/EnemyReach.h"
#include "game/player/Player.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// The test is on the run-time type, and null counts as not the player, so an empty handle's Get()
// can be passed straight in.
bool IsPlayer(const Lumo::Unit* u) { return u != nullptr && dynamic_cast<const Player*>(u) != nullptr; }
}  // namespace

// Looked up while the handle is empty and then kept; the result can still be null, so the callers
// test it.
engine::NavAgent* EnemyMove::Agent() {
  if (navMeshAgent.Get() == nullptr) navMeshAgent = GetComponent<engine::NavAgent>();
  return navMeshAgent.Get();
}

UnitAttackAuto* EnemyMove::AttackAuto() {
  if (unitAttackAuto.Get() == nullptr) unitAttackAuto = GetComponent<UnitAttackAuto>();
  return unitAttackAuto.Get();
}

void EnemyMove::OnStart() { localPos = Position(); }

// True means the signal was taken up, even if the walk itself found no agent, target or mesh point
// and did nothing.
bool EnemyMove::OnSignal(Lumo::Unit* /*u*/, UnitSignal signal, const SignalArg& /*e*/) {
  if (signal == UnitSignal::MoveToTarget) {
    MoveToTarget();
    return true;
  }
  if (signal == UnitSignal::GoRandom) {
    GoRandom();
    return true;
  }
  return false;
}

// Asks whether lastTarget was set, not whether it still resolves, so that the chase music is let
// go with the enemy.
void EnemyMove::OnDeactivate() {
  if (lastTarget.WasSet()) ManagerSound::SetChasing(*this, false);
  lastTarget = nullptr;
}

// Music is switched off only if the last target was the player, so an enemy that chases other
// units leaves it alone.
void EnemyMove::FollowMusic(Lumo::Unit* target) {
  if (IsPlayer(target)) {
    lastTarget = target;
    ManagerSound::SetChasing(*this, true);
  } else if (IsPlayer(lastTarget.Get())) {
    ManagerSound::SetChasing(*this, false);
    lastTarget = nullptr;
  }
}

void EnemyMove::MoveToTarget() {
  engine::NavAgent* agent = Agent();
  if (agent == nullptr) return;
  // Reaching a target stops the agent; only a finished attack would start it again, so a chase
  // that follows a reach without an attack would stand still.
  agent->SetStopped(false);
  UnitAttackAuto* attack = AttackAuto();
  Lumo::Unit* target = attack != nullptr ? attack->Target.Get() : nullptr;
  if (target == nullptr) return;
  const std::optional<engine::Vec3> to = ReachablePoint(GetWorld(), Position(), target->Position());
  // No route: the target is dropped so that another can be chosen, and ActionDone reports that
  // this walk is over.
  if (!to) {
    attack->Target = nullptr;
    Lumo::Unit* u = Unit();
    if (u != nullptr && u->ActionDone) {
      // Called through a copy, since the callback may assign ActionDone and so destroy the
      // function that is running.
      auto done = u->ActionDone;
      done();
    }
    return;
  }
  FollowMusic(target);
  agent->SetDestination(*to);
}

void EnemyMove::GoRandom() {
  engine::NavAgent* agent = Agent();
  if (agent == nullptr) return;
  agent->SetStopped(false);
  if (isMoving) return;
  if (IsPlayer(lastTarget.Get())) {
    ManagerSound::SetChasing(*this, false);
    lastTarget = nullptr;
  }
  const engine::Vec3 s = Ez::InsideUnitSphere();
  // The draw is flattened to home's height: with radius 10, (0.3, 0.8, -0.5) gives home + (3, 0,
  // -5).
  const engine::Vec3 point = localPos + engine::Vec3(s.x, 0.0f, s.z) * radius;
  auto& nav = GetWorld().GetSystem<engine::NavSystem>();
  if (!nav.SamplePosition(point, radius, engine::kNavAllAreas, navMeshHit)) return;
  agent->SetDestination(navMeshHit.position);
  SetAnimMoving(true);
  // Set here without waiting for OnFrame, so a second GoRandom in the same frame does not replace
  // the destination.
  isMoving = true;
}

void EnemyMove::OnFrame() {
  engine::NavAgent* agent = Agent();
  if (agent == nullptr) return;
  isMoving = agent->RemainingDistance() > agent->stoppingDistance;
  SetAnimMoving(isMoving);
}

void EnemyMove::SetAnimMoving(bool value) {
  Lumo::Unit* u = Unit();
  if (UnitAnimation* anim = u != nullptr ? u->UnitAnim() : nullptr) anim->SetMoving(value);
}

}  // namespace Lumo

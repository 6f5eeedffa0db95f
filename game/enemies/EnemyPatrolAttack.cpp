// EnemyPatrolAttack: the patrol's target, pause and resume.
#include "game/enemies/EnemyPatrolAttack.h"

#include "game/enemies/EnemyPatrol.h"

namespace Lumo {

EnemyPatrol* EnemyPatrolAttack::Patrol() {
  if (enemy.Get() == nullptr) enemy = GetComponent<EnemyPatrol>();
  return enemy.Get();
}

// The base decides first; the patrol is stopped only when it says yes, so a target that is merely
// seen does not interrupt the walk.
bool EnemyPatrolAttack::IsOnRange() {
  if (!UnitAttackAuto::IsOnRange()) return false;
  if (EnemyPatrol* p = Patrol()) p->StopPatrol();
  return true;
}

void EnemyPatrolAttack::OnAttackEvent() {
  if (engine::ParticleSystem* ps = psAttack.Get()) ps->Play();
  EnemyAttackAuto::OnAttackEvent();
}

void EnemyPatrolAttack::OnDoneAttack() {
  // The base call may destroy this component, so the handle is checked before any member is
  // touched again.
  engine::Handle<EnemyPatrolAttack> self(this);
  EnemyAttackAuto::OnDoneAttack();
  if (self.Get() == nullptr) return;
  if (EnemyPatrol* p = Patrol()) p->ResumePatrol();
}

}  // namespace Lumo

// EnemyAttackAuto: target choice by reachability, the range stop and the attack's ends.
#include "game/enemies/EnemyAttackAuto.h"

#include "engine/bt/BehaviourAgent.h"
#include "engine/core/World.h"
#include "framework/sound/ManagerSound.h"
#include "game/enemies/EnemyReach.h"
#include "game/player/Player.h"

namespace Lumo {

// Adapts the automatic attack to an enemy that walks on a navigation mesh. Consider puts a
// reachable player ahead of other units, IsOnRange halts the navigation agent once a weapon
// reaches the target, and OnDoneAttack releases it again. The agent's stopped state therefore
// spans several calls.
engine::NavAgent* EnemyAttackAuto::Agent() {
  if (agent.Get() == nullptr) agent = GetComponent<engine::NavAgent>();
  return agent.Get();
}

void EnemyAttackAuto::OnCreate() {
  UnitAttackAuto::OnCreate();
  if (auto* bt = GetComponent<engine::BehaviourAgent>()) {
    bt->RegisterQuery("CanMoveToTarget", *this, [this] { return CanMoveToTarget(); });
  }
}

UnitAttackAuto::Weigh EnemyAttackAuto::Consider(Lumo::Unit& u) {
  // Units other than the player compete on distance alone, without a reachability test.
  if (dynamic_cast<Player*>(&u) == nullptr) return Weigh::Nearest;
  // The player always wins, when it can be walked to.
  return ReachablePoint(GetWorld(), Position(), u.Position()) ? Weigh::Take : Weigh::Skip;
}

bool EnemyAttackAuto::IsOnRange() {
  if (!UnitAttackAuto::IsOnRange()) return false;
  // This query has a side effect: asking it with the target in reach halts the agent, which stays
  // halted until OnDoneAttack.
  if (engine::NavAgent* a = Agent()) a->SetStopped(true);
  return true;
}

bool EnemyAttackAuto::CanMoveToTarget() {
  Lumo::Unit* t = Target.Get();
  return t != nullptr && ReachablePoint(GetWorld(), Position(), t->Position()).has_value();
}

void EnemyAttackAuto::OnAttackEvent() {
  UnitAttackAuto::OnAttackEvent();
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aEnemyAttack.empty()) ManagerSound::PlaySound(s->aEnemyAttack);
}

void EnemyAttackAuto::OnDoneAttack() {
  // The base call runs ActionDone, which may destroy this component, so the handle is checked
  // before the agent is looked up.
  engine::Handle<EnemyAttackAuto> self(this);
  UnitAttackAuto::OnDoneAttack();
  if (self.Get() == nullptr) return;
  if (engine::NavAgent* a = Agent()) a->SetStopped(false);
}

}  // namespace Lumo

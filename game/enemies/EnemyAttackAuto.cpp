// EnemyAttackAuto: target choice by reachability, the range stop and the attack's ends.
#include "game/enemies/EnemyAttackAuto.h"

#include "engine/bt/BehaviourAgent.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/sound/ManagerSound.h"
#include "game/enemies/EnemyReach.h"
#include "game/player/Player.h"
#include "game/unit/UnitBody.h"

namespace Lumo {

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

void EnemyAttackAuto::CollectInSight() {
  listTarget.clear();
  engine::QueryFilter filter;
  filter.mask = LayerAttack;
  filter.includeTriggers = true;  // hit boxes are triggers
  filter.maxHits = kMaxHits;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  arrHits = physics.SphereCastAll(Position(), VisionRange, GetNode().Forward(), 0.001f, filter);
  hits = static_cast<int>(arrHits.size());
  for (const auto& hit : arrHits) {
    engine::Collider* c = hit.GetCollider();
    UnitBody* body = c != nullptr ? c->GetComponent<UnitBody>() : nullptr;
    Lumo::Unit* u = body != nullptr ? body->Unit.Get() : nullptr;
    // The enemy's own hit box answers when its layer is one it attacks.
    if (u == nullptr || IsSelf(u) || !u->IsActive()) continue;
    listTarget.emplace_back(u);
  }
}

void EnemyAttackAuto::FindTargets() {
  listTarget.clear();
  Target = nullptr;
  if (VisionRange == 0) return;
  CollectInSight();
  min = 9999;
  for (const auto& h : listTarget) {
    Lumo::Unit* u = h.Get();
    if (u == nullptr) continue;
    if (dynamic_cast<Player*>(u) != nullptr) {
      // The player always wins, when it can be walked to.
      if (ReachablePoint(GetWorld(), Position(), u->Position())) {
        Target = u;
        return;
      }
      continue;
    }
    d = glm::length(u->Position() - Position());
    if (d < min) {
      min = d;
      Target = u;
    }
  }
}

bool EnemyAttackAuto::IsOnRange() {
  if (!UnitAttackAuto::IsOnRange()) return false;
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
  engine::Handle<EnemyAttackAuto> self(this);
  UnitAttackAuto::OnDoneAttack();
  if (self.Get() == nullptr) return;
  if (engine::NavAgent* a = Agent()) a->SetStopped(false);
}

}  // namespace Lumo

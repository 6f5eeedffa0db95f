// UnitAttackAuto: looking for targets, weapon readiness and reach, and the tree's queries.
#include "game/combat/UnitAttackAuto.h"

#include "engine/core/World.h"
#include "engine/bt/BehaviourAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Weapon.h"
#include "game/unit/UnitBody.h"

namespace Lumo {

// Finds a target for the unit and answers its behaviour tree about that target and the weapons. A
// FindTarget signal fills listTarget from a physics query and picks Target from it; the registered
// queries then test that Target against weapon cooldowns and reach. CheckWeapon also sets
// currentWeapon, which the inherited Attack uses, so it has to succeed before the Attack signal if
// the chosen weapon is to be the one that strikes.
void UnitAttackAuto::OnCreate() {
  UnitAttack::OnCreate();
  if (auto* agent = GetComponent<engine::BehaviourAgent>()) {
    agent->RegisterQuery("IsTargetValid", *this, [this] { return IsTargetValid(); });
    agent->RegisterQuery("IsReadyToAttack", *this, [this] { return IsReadyToAttack(); });
    // The lambda makes a virtual call, so an override such as EnemyAttackAuto::IsOnRange answers
    // under the same query name without registering again.
    agent->RegisterQuery("IsOnRange", *this, [this] { return IsOnRange(); });
    agent->RegisterQuery("CheckWeapon", *this, [this] { return CheckWeapon(); });
  }
}

bool UnitAttackAuto::OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) {
  if (signal == UnitSignal::FindTarget) {
    FindTargets();
    return true;
  }
  return UnitAttack::OnSignal(u, signal, e);
}

void UnitAttackAuto::CollectInSight() {
  listTarget.clear();
  Lumo::Unit* self = Unit();
  engine::QueryFilter filter;
  filter.mask = LayerAttack;
  filter.includeTriggers = true;
  filter.maxHits = kMaxHits;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  // The cast travels only 0.001, so it works as an overlap test around the unit, and the forward
  // direction hardly matters.
  arrHits = physics.SphereCastAll(Position(), VisionRange, GetNode().Forward(), 0.001f, filter);
  hits = static_cast<int>(arrHits.size());
  for (const auto& hit : arrHits) {
    engine::Collider* c = hit.GetCollider();
    UnitBody* body = c != nullptr ? c->GetComponent<UnitBody>() : nullptr;
    Lumo::Unit* u = body != nullptr ? body->Unit.Get() : nullptr;
    // A hit box on the unit's own attack layers must not make it its own target.
    if (u == nullptr || u == self || !u->IsActive()) continue;
    listTarget.emplace_back(u);
  }
}

void UnitAttackAuto::FindTargets() {
  listTarget.clear();
  Target = nullptr;
  // A range of 0 turns the search off; Target has already been cleared, so no old target survives.
  if (VisionRange == 0) return;
  CollectInSight();
  // Starting bound for the comparison: a unit weighed as Nearest at 9999 or farther is not picked.
  min = 9999;
  for (const auto& h : listTarget) {
    Lumo::Unit* u = h.Get();
    if (u == nullptr) continue;
    const Weigh w = Consider(*u);
    // Take overrides a nearer candidate. With hits at distance 2 (Nearest) and then 6 (Take),
    // Target is first the unit at 2, then the one at 6, and the loop ends.
    if (w == Weigh::Take) {
      Target = u;
      return;
    }
    if (w == Weigh::Skip) continue;
    d = glm::length(u->Position() - Position());
    // Strictly less, so of distances 4, 3 and 3 the second unit wins and the third does not
    // replace it.
    if (d < min) {
      min = d;
      Target = u;
    }
  }
}

bool UnitAttackAuto::IsTargetValid() const {
  const Lumo::Unit* t = Target.Get();
  return t != nullptr && t->IsActive();
}

bool UnitAttackAuto::IsReadyToAttack() {
  // Rebuilt on each call; CheckWeapon reads the list straight after calling this.
  listWeaponsReady.clear();
  for (const auto& h : listWeapons) {
    Weapon* w = h.Get();
    if (w != nullptr && w->ReadyToAttack()) listWeaponsReady.emplace_back(w);
  }
  return !listWeaponsReady.empty();
}

void UnitAttackAuto::HitBoxOf(Lumo::Unit& target, engine::Vec3& position, float& radius) {
  position = target.Body()->Position();
  const engine::CapsuleCollider* box = target.UnitHitBox.Get();
  // Without a capsule the radius is 0, so a weapon has to reach the body's position itself.
  radius = box != nullptr ? box->radius : 0.0f;
}

bool UnitAttackAuto::IsOnRange() {
  Lumo::Unit* t = Target.Get();
  if (t == nullptr) return false;
  engine::Vec3 pos;
  float radius = 0;
  HitBoxOf(*t, pos, radius);
  // Looks at weapons still cooling down as well, unlike CheckWeapon, so this can be true while no
  // weapon can strike yet.
  for (const auto& h : listWeapons) {
    Weapon* w = h.Get();
    if (w != nullptr && w->OnRange(pos, radius)) return true;
  }
  return false;
}

float UnitAttackAuto::MaxAttackRange() {
  float best = 0;
  for (const auto& h : listWeapons) {
    if (Weapon* w = h.Get()) best = std::max(best, w->Stats.AttackRange());
  }
  return best;
}

bool UnitAttackAuto::CheckWeapon() {
  Lumo::Unit* t = Target.Get();
  if (t == nullptr || !IsReadyToAttack()) return false;
  engine::Vec3 pos;
  float radius = 0;
  HitBoxOf(*t, pos, radius);
  // The order of listWeapons decides: the first ready weapon in reach is taken, not the strongest
  // or the longest.
  for (const auto& h : listWeaponsReady) {
    Weapon* w = h.Get();
    if (w != nullptr && w->OnRange(pos, radius)) {
      currentWeapon = w;
      return true;
    }
  }
  return false;
}

}  // namespace Lumo

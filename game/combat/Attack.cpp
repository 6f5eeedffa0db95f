// Attack: starting an attack object, its area hit, its life and its end.
#include "game/combat/Attack.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "framework/util/Ez.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitBody.h"

namespace Lumo {

// Carries one attack object from its weapon lookup through its hits to its end. Init keeps the
// node inactive while the DataWeapon row is fetched and shows it once the data has passed the
// checks. Damage calls sweep a sphere from the attack point and signal the living units found,
// counting them towards MaxHit. The end comes through Hide, which may play an explosion, or
// through Drop, which skips it.
engine::Task<void> Attack::Init(Lumo::DataEventAttack data) {
  engine::Node& node = GetNode();
  node.SetActive(false);
  // The children are searched on the first Init alone; later uses of the object keep the nodes
  // found then.
  if (!listed) {
    listed = true;
    // The attack's own node is the fallback, replaced below if a descendant is named nAttackPoint.
    nAttackPoint = &node;
    std::vector<engine::Handle<engine::Node>> nodes;
    Ez::AddChildren(nodes, &node);
    for (const auto& h : nodes) {
      engine::Node* n = h.Get();
      if (n == nullptr) continue;
      if (n->Name() == "nVisual") nVisual = n;
      if (n->Name() == "nAttackPoint") nAttackPoint = n;
    }
  }
  // A reused object may still carry tweens or a running life countdown, so both are ended before
  // the wait.
  ResetMotion();
  engine::Handle<Attack> self(this);
  engine::Task<std::optional<DataWeapon>> lookUp = DataWeapon::GetData(data.ID);
  const std::optional<DataWeapon> row = co_await lookUp;
  // The attack can be destroyed while the lookup is suspended, so the handle is tested before any
  // member is touched.
  if (self.Get() == nullptr) co_return;
  if (!row) {
    engine::log::Error("combat", "attack '{}': no DataWeapon row with ID {}; the attack is dropped", node.Path(), data.ID);
    co_return;
  }
  attackInfo.baseData = *row;
  // data is moved from here, so the code below reads the stored event instead.
  attackInfo.dataEventAttack = std::move(data);
  if (const char* missing = MissingField()) {
    engine::log::Error("combat", "weapon {}: DataWeapon field '{}' has too few entries for attack '{}'; it hits nothing",
                       attackInfo.baseData.ID, missing, node.Path());
    Drop();
    co_return;
  }
  const Lumo::DataEventAttack& e = attackInfo.dataEventAttack;
  node.SetPosition(e.From);
  attackInfo.dMove = Normalised(e.To - e.From);
  OnInitialized();
}

const char* Attack::MissingField() const { return attackInfo.baseData.AoE.empty() ? "AoE" : nullptr; }

void Attack::ResetMotion() {
  GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(GetNode()));
  // A negative value means no countdown; CheckLife returns at once on it.
  timerLife = -1;
}

void Attack::OnInitialized() {
  CurrentHit = 0;
  MaxHit = std::max(1, attackInfo.baseData.MaxTarget);
  // Victims of an earlier use are forgotten, so DealDamageOnce can hit them again.
  listVictim.clear();
  // The buffer holds as many hits as the limit allows, so a MaxTarget of 0 still hits once.
  if (arrHit.size() < static_cast<size_t>(MaxHit)) arrHit.resize(static_cast<size_t>(MaxHit));
  Show();
}

void Attack::Show() {
  if (engine::Node* v = nVisual.Get()) v->SetActive(true);
  GetNode().SetActive(true);
}

void Attack::OnFrame() { CheckLife(); }

void Attack::CheckLife() {
  if (timerLife < 0) return;
  timerLife -= Ez::TimeMod();
  // With 0.02 left, a step of 0.05 gives -0.03 and ends the attack; exactly 0 lasts until the next
  // step.
  if (timerLife < 0) {
    timerLife = -1;
    Hide();
  }
}

engine::Vec3 Attack::AttackPosition() const {
  const engine::Node* point = nAttackPoint.Get();
  const engine::Vec3 p = point != nullptr ? point->Position() : Position();
  // x and y come from the attack point but z from the attack itself, so a child set off in depth
  // does not shift the sweep.
  return {p.x, p.y, Position().z};
}

std::vector<engine::RaycastHit> Attack::Sweep(const engine::Vec3& direction, float length) {
  const auto& aoe = attackInfo.baseData.AoE;
  if (aoe.empty()) return {};
  engine::QueryFilter filter;
  filter.mask = attackInfo.dataEventAttack.LayerTarget;
  filter.includeTriggers = true;
  // arrHit grows but does not shrink, so a reused attack may get more hits than MaxHit; HitUnits
  // applies the real limit.
  filter.maxHits = arrHit.size();
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  std::vector<engine::RaycastHit> hits = physics.SphereCastAll(AttackPosition(), aoe[0], direction, length, filter);
  nVictim = static_cast<int32_t>(hits.size());
  // Entries from nVictim onwards may be left from an earlier sweep, so readers should stop there.
  for (size_t i = 0; i < hits.size() && i < arrHit.size(); ++i) arrHit[i] = hits[i];
  return hits;
}

// Returns the index of the hit that reached MaxHit, or -1 when the limit was not reached or the
// attack was destroyed. With MaxHit 2 on a fresh attack and hits on a dead unit and two living
// ones, the dead one is skipped and the result is 2.
int Attack::HitUnits(const std::vector<engine::RaycastHit>& hits, bool once) {
  Attack* self = this;
  engine::Handle<Attack> alive(this);
  for (size_t i = 0; i < hits.size(); ++i) {
    engine::Collider* c = hits[i].GetCollider();
    UnitBody* body = c != nullptr ? c->GetComponent<UnitBody>() : nullptr;
    Unit* u = body != nullptr ? body->Unit.Get() : nullptr;
    if (u == nullptr || u->Stats == nullptr || u->Stats->HP() <= 0) continue;
    if (once) {
      // The list outlives a single sweep, so a unit met again in a later call is passed over until
      // the next Init.
      const bool seen = std::find(listVictim.begin(), listVictim.end(), engine::Handle<Unit>(u)) != listVictim.end();
      if (seen) continue;
      listVictim.emplace_back(u);
    }
    u->OnSignal(UnitSignal::GetHit, self);
    // The signal may lead to this attack's destruction; leaving here avoids touching its members
    // afterwards.
    if (alive.Get() == nullptr) return -1;
    ++CurrentHit;
    if (CurrentHit >= MaxHit) return static_cast<int>(i);
  }
  return -1;
}

// The tiny length makes the cast nearly a standing sphere, hitting what is around the attack point
// now.
void Attack::DealDamage() { HitUnits(Sweep(attackInfo.dMove, 0.001f), false); }

void Attack::DealDamageOnce() { HitUnits(Sweep(attackInfo.dMove, 0.001f), true); }

bool Attack::PlayExplosion() {
  engine::ParticleSystem* ps = psExplode.Get();
  if (ps == nullptr) return false;
  engine::Node& node = GetNode();
  const Lumo::DataEventAttack& e = attackInfo.dataEventAttack;
  engine::Vec3 scale = node.LocalScale();
  // The explosion is mirrored by travel along x: from 2 to 5 gives 1, while 5 to 2 or a purely
  // vertical attack gives -1.
  scale.x = e.To.x > e.From.x ? 1.0f : -1.0f;
  node.SetLocalScale(scale);
  ps->GetNode().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  ps->GetNode().SetActive(true);
  ps->Play();
  return true;
}

bool Attack::IsExploding() const {
  const engine::ParticleSystem* ps = psExplode.Get();
  return ps != nullptr && GetNode().ActiveSelf() && ps->IsAlive();
}

void Attack::Hide() {
  if (engine::Node* v = nVisual.Get()) v->SetActive(false);
  // While an explosion plays the node stays active, since switching it off would hide a particle
  // system beneath it.
  if (!PlayExplosion()) {
    GetNode().SetActive(false);
    return;
  }
  timerLife = -1;
}

// Unlike Hide, this ends the attack without an explosion, which suits an Init refused for missing
// weapon data.
void Attack::Drop() {
  timerLife = -1;
  if (engine::Node* v = nVisual.Get()) v->SetActive(false);
  GetNode().SetActive(false);
}

}  // namespace Lumo

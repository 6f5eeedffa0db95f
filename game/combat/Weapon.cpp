// Weapon: start-up, aim, cooldown, damage roll and the attack request.
#include "game/combat/Weapon.h"

#include "engine/core/Log.h"
#include "framework/core/ManagerEvent.h"
#include "framework/util/Ez.h"
#include "game/unit/Unit.h"

namespace Lumo {

// Holds a weapon's aim and cooldown and turns them into an attack request. Init loads the data for
// its ID; an Attack overload then sets the aim and arms the timer, and OnAttackEvent later builds
// the request from that aim and raises it as an event. The aim is thus fixed in two steps, and a
// caller may still change TargetPos between them, as UnitAttack does for the crosshair.
engine::Vec3 Weapon::HandPosition() const {
  engine::Node* hand = nHand.Get();
  return hand != nullptr ? hand->Position() : Position();
}

engine::Task<bool> Weapon::Init(int32_t id, Lumo::Unit* u) {
  ID = id;
  unit = u;
  engine::Task<std::optional<DataWeapon>> lookUp = DataWeapon::GetData(id);
  const std::optional<DataWeapon> row = co_await lookUp;
  if (!row) {
    engine::log::Error("combat", "unit '{}' has a weapon with ID {} that has no DataWeapon row; the unit stays inactive",
                       u != nullptr ? u->GetNode().Path() : GetNode().Path(), id);
    co_return false;
  }
  engine::Task<bool> load = Stats.Init(id);
  const bool ok = co_await load;
  if (!ok) co_return false;
  // Reached only when both the data row and the stats have loaded, so overrides can rely on Stats.
  OnInitialized();
  co_return true;
}

bool Weapon::OnRange(const engine::Vec3& pos, float radius) const {
  // The border counts as in range: with a reach of 2 and a radius of 0.5, a distance of 2.5
  // passes.
  return glm::length(pos - HandPosition()) <= Stats.AttackRange() + radius;
}

void Weapon::Arm(engine::LayerMask layer) {
  layerTarget = layer;
  engine::Handle<Weapon> self(this);
  managerTimer->Set(KEY_ATTACK, Stats.AttackTime(), [self] {
    // Runs when the cooldown ends. UnitAttack::OnDoneAttack calls the same method at the end of
    // the animation, so an override must cope with two calls for one attack. The handle covers a
    // weapon destroyed in the meantime.
    if (Weapon* w = self.Get()) w->OnDoneAttack();
  });
}

void Weapon::Attack(engine::LayerMask layer) {
  Lumo::Unit* owner = unit.Get();
  const engine::Vec3 from = owner != nullptr ? owner->Position() : Position();
  engine::Vec3 ahead = HandPosition() - from;
  // Keeps the aim level: an owner at (0,0,0) with the hand at (0,1,1) gives the direction (0,0,1)
  // and TargetPos (0,1,1001).
  ahead.y = 0;
  TargetPos = HandPosition() + Normalised(ahead) * 1000.0f;
  uTarget = nullptr;
  Arm(layer);
}

void Weapon::Attack(engine::LayerMask layer, Lumo::Unit* targetUnit) {
  uTarget = targetUnit;
  TargetPos = targetUnit != nullptr ? targetUnit->Body()->Position() : HandPosition();
  Arm(layer);
}

void Weapon::Attack(engine::LayerMask layer, const engine::Vec3& targetPos) {
  uTarget = nullptr;
  TargetPos = targetPos;
  Arm(layer);
}

int32_t Weapon::CalDamage() {
  const Lumo::Unit* owner = unit.Get();
  const float atk = owner != nullptr && owner->Stats != nullptr ? owner->Stats->ATK() : 1.0f;
  const float roll = Ez::Random(0.8f, 1.0f);
  // A roll of 0.9 with AttackDamage 10 and ATK 1.5 gives 13.5, cut to 13. Without an owner or its
  // stats, ATK counts as 1.
  return static_cast<int32_t>(roll * Stats.AttackDamage() * atk);
}

const Lumo::DataEventAttack& Weapon::DataEventAttack() {
  // Built once and kept until OnAttackEvent clears it, so repeated asks within one attack see the
  // same critical roll.
  if (!dataEventAttack) {
    Lumo::DataEventAttack e;
    e.ID = ID;
    e.User = unit;
    e.Target = uTarget;
    e.LayerTarget = layerTarget;
    engine::Handle<Weapon> self(this);
    // The damage is rolled when the receiver calls this, not when the request is built; a weapon
    // that has gone by then deals 0.
    e.Damage = [self]() -> int32_t {
      Weapon* w = self.Get();
      return w != nullptr ? w->CalDamage() : 0;
    };
    const int roll = Ez::Random(0, 100);
    // With a CritRate of 20, a roll of 19 is critical and a roll of 20 is not.
    e.CritDamage = roll < Stats.baseData.CritRate ? Stats.baseData.CritDamage : 1.0f;
    e.From = HandPosition();
    e.To = TargetPos;
    dataEventAttack = std::move(e);
  }
  return *dataEventAttack;
}

void Weapon::OnAttackEvent() {
  // Copied because the reset below destroys the original. Clearing before the event means a
  // handler that asks this weapon again gets a fresh request.
  const Lumo::DataEventAttack request = DataEventAttack();
  dataEventAttack.reset();
  ManagerEvent::RaiseEvent(EventCMD::EVENT_ATTACK, request);
}

float Weapon::TimeWaitForAttack() {
  EasyTimer& t = managerTimer->Get(KEY_ATTACK);
  return t.IsRunning() ? std::max(0.0f, t.Remain()) : 0.0f;
}

bool Weapon::ReadyToAttack() { return !managerTimer->Get(KEY_ATTACK).IsRunning(); }

}  // namespace Lumo

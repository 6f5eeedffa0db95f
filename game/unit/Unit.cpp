// Unit: start-up (children, weapons, properties, stats), signal routing and stuns.
#include "game/unit/Unit.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "framework/util/Ez.h"
#include "game/unit/UnitAnimation.h"
#include "game/unit/UnitBody.h"
#include "game/unit/UnitProperty.h"
#include "game/unit/UnitWeapon.h"

namespace Lumo {

// Starts a unit up as a coroutine and then passes signals along its properties. Init switches the
// unit and its colliders off, finds the parts, awaits the weapons one by one, prepares the
// properties, and loads the data row and the stats; the unit comes on only if the weapons, row and
// stats all succeed. Disable sends its stop and its later Idle through the same OnSignal walk,
// with a named timer in between.
Unit::Unit() = default;
Unit::~Unit() = default;

engine::Rigidbody* Unit::Rigidbody() {
  if (!rBodyLooked) {
    // The flag records the search, not its success: a unit without a body does not search again,
    // and a body added later goes unnoticed once a search has failed.
    rBodyLooked = true;
    rBody = GetComponent<engine::Rigidbody>();
  }
  return rBody.Get();
}

engine::Node* Unit::Visual() const {
  engine::Node* n = nVisual.Get();
  return n != nullptr ? n : &GetNode();
}

engine::Node* Unit::Body() const {
  engine::Node* n = nBody.Get();
  return n != nullptr ? n : &GetNode();
}

UnitAnimation* Unit::UnitAnim() const { return uAnim.Get(); }

bool Unit::IsActive() const {
  // Stats is null until an Init has succeeded, so it is tested before it is read.
  return Enabled() && Stats != nullptr && !Stats->IsBusy && !Stats->IsDisable && Stats->HP() > 0;
}

void Unit::OnStart() { StartRoutine(InitOnStart(), "init"); }

engine::Routine Unit::InitOnStart() {
  engine::Task<bool> init = Init(ID);
  co_await init;
}

void Unit::FindParts() {
  Ez::AddChildren(listAllTransform, &GetNode());
  for (const auto& h : listAllTransform) {
    engine::Node* n = h.Get();
    if (n == nullptr) continue;
    const std::string& name = n->Name();
    if (name == "nVisual") {
      nVisual = n;
    } else if (name == "nAnim") {
      UnitAnimation* anim = n->GetComponent<UnitAnimation>();
      if (anim == nullptr) anim = n->AddComponent<UnitAnimation>();
      uAnim = anim;
    } else if (name == "nBody") {
      UnitHitBox = n->GetComponent<engine::CapsuleCollider>();
      nBody = n;
      UnitBody* body = n->GetComponent<UnitBody>();
      if (body == nullptr) body = n->AddComponent<UnitBody>();
      // A hit box placed in a template names no unit: it is this one's.
      if (body->Unit.Get() == nullptr) body->Unit = this;
    } else if (name == "nCollision") {
      UnitCollider = n->GetComponent<engine::CapsuleCollider>();
    } else if (name == "nFace" && nFace.Get() == nullptr) {
      // Like the other n... nodes, an unset face point is the child of that name.
      nFace = n;
    }
    // Sits outside the name chain, so a weapon is collected from any listed node, whatever the
    // node is called.
    if (UnitWeapon* w = n->GetComponent<UnitWeapon>()) listWeapons.emplace_back(w);
  }
  for (UnitProperty* p : GetNode().GetComponents<UnitProperty>()) listProperties.emplace_back(p);
}

void Unit::SetColliders(bool on) {
  if (auto* c = UnitHitBox.Get()) c->SetEnabled(on);
  if (auto* c = UnitCollider.Get()) c->SetEnabled(on);
}

engine::Task<bool> Unit::Init(int32_t id) {
  ID = id;
  initDone = false;
  initSucceeded = false;
  SetEnabled(false);
  managerTimer->RemoveTimer("");
  // A filled node list marks a repeated Init: the parts are reused and the weapons are not started
  // again, while the properties and stats are.
  const bool first = listAllTransform.empty();
  if (first) FindParts();
  // Colliders stay off until the unit is ready, and off for good if it never is.
  SetColliders(false);
  if (first) {
    // One weapon after another, in node order.
    for (const auto& h : listWeapons) {
      UnitWeapon* w = h.Get();
      if (w == nullptr) continue;
      engine::Task<bool> start = w->Init(w->ID, this);
      const bool ok = co_await start;
      if (!ok) {
        // Failure sets initDone but leaves initSucceeded false, so a caller can tell a finished
        // start-up from a successful one.
        initDone = true;
        co_return false;
      }
    }
  }
  for (const auto& h : listProperties) {
    if (UnitProperty* p = h.Get()) {
      p->Init();
      p->InitWeapon(listWeapons);
    }
  }
  SetColliders(false);
  engine::Task<std::optional<DataUnit>> lookUp = DataUnit::GetData(ID);
  const std::optional<DataUnit> row = co_await lookUp;
  if (!row) {
    engine::log::Error("unit", "unit '{}' has no DataUnit row with ID {}; it stays inactive", GetNode().Path(), ID);
    initDone = true;
    co_return false;
  }
  auto stats = std::make_unique<UnitStats>();
  engine::Task<bool> load = stats->Init(ID);
  const bool loaded = co_await load;
  if (!loaded) {
    initDone = true;
    co_return false;
  }
  // The new stats are moved in only once loaded; until then the unit keeps those of an earlier
  // Init, if it had one.
  Stats = std::move(stats);
  SetEnabled(true);
  OnInitialized();
  initDone = true;
  initSucceeded = true;
  co_return true;
}

void Unit::OnInitialized() { SetColliders(true); }

void Unit::OnSignal(UnitSignal signal, const SignalArg& e) {
  // A copy: a property may re-initialise the unit from inside its signal.
  const auto properties = listProperties;
  for (const auto& h : properties) {
    UnitProperty* p = h.Get();
    // A property destroyed during the walk leaves an empty handle in the copy and is passed over.
    if (p != nullptr && p->OnSignal(this, signal, e)) return;
  }
}

void Unit::Disable(float time, int /*type*/) {
  EasyTimer& timer = managerTimer->Get(DISABLE);
  // With 3 s left, a call for 2 s returns here, while a call for 5 s goes on to set the timer
  // again.
  if (timer.IsRunning() && timer.Remain() > time) return;
  if (Stats != nullptr) Stats->IsDisable = true;
  SignalMove stop;
  stop.MoveType = MoveType::STOP;
  OnSignal(UnitSignal::Move, stop);
  // The callback holds a handle instead of `this`, so it can tell when the unit is gone before the
  // stun ends.
  engine::Handle<Unit> self(this);
  managerTimer->Set(DISABLE, time, [self] {
    Unit* u = self.Get();
    if (u == nullptr) return;
    if (u->Stats != nullptr) u->Stats->IsDisable = false;
    u->OnSignal(UnitSignal::Idle);
  });
}

}  // namespace Lumo

// BotMove: the roamer's FindTarget and MoveToTarget.
#include "game/bots/BotMove.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "framework/util/Ez.h"
#include "game/bots/UnitBot.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

// Turns two unit signals into a roamer's walk: one asks the UnitBot for its next point, the other
// scatters a destination around that point and gives it to the NavAgent. The search has to come
// first, because the walk returns early without a Target. The accepted destination is also written
// to the UnitBot, whose HasReachedDestination measures against it.
engine::NavAgent* BotMove::Agent() {
  if (navMeshAgent.Get() == nullptr) navMeshAgent = GetComponent<engine::NavAgent>();
  return navMeshAgent.Get();
}

UnitBot* BotMove::Bot() { return dynamic_cast<UnitBot*>(Unit()); }

bool BotMove::OnSignal(Lumo::Unit* /*u*/, UnitSignal signal, const SignalArg& /*e*/) {
  if (signal == UnitSignal::FindTarget) {
    FindTarget();
    return false;  // later properties may look for targets of their own
  }
  if (signal == UnitSignal::MoveToTarget) {
    MoveToTarget();
    return true;
  }
  return false;
}

void BotMove::FindTarget() {
  UnitBot* b = Bot();
  Target = b != nullptr ? b->GetPosNextMove() : nullptr;
  SetAnimMoving(false);
}

void BotMove::MoveToTarget() {
  engine::Node* target = Target.Get();
  engine::NavAgent* agent = Agent();
  UnitBot* b = Bot();
  if (target == nullptr || agent == nullptr || b == nullptr) return;
  const engine::Vec3 s = Ez::InsideUnitSphere();
  const engine::Vec3 t = target->Position();
  // The sphere sample's y is dropped, so the height stays the target's; with radius 2 and s.x =
  // 0.5 the point shifts by 1 along x.
  const engine::Vec3 point(t.x + s.x * radius, t.y, t.z + s.z * radius);
  auto& nav = GetWorld().GetSystem<engine::NavSystem>();
  engine::NavHit hit;
  const bool onMesh = nav.SamplePosition(point, radius, agent->areaMask, hit);
  // A partial path is refused too: the agent would end short of targetPos and might not come
  // within distanceStop.
  if (!onMesh || nav.CalculatePath(b->Position(), hit.position, agent->areaMask).status != engine::NavPathStatus::Complete) {
    // Dropped on both sides, so the tree does not wait for a point nobody heads for.
    Target = nullptr;
    b->Target = nullptr;
    return;
  }
  agent->SetStopped(false);
  agent->SetDestination(hit.position);
  b->targetPos = hit.position;
  SetAnimMoving(true);
}

void BotMove::SetAnimMoving(bool value) {
  Lumo::Unit* u = Unit();
  if (UnitAnimation* anim = u != nullptr ? u->UnitAnim() : nullptr) anim->SetMoving(value);
}

}  // namespace Lumo

// UnitBoss: the chase step, the wander and its check, the tree's operations and conditions.
#include "game/enemies/UnitBoss.h"

#include <algorithm>

#include "engine/bt/BehaviourAgent.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/enemies/EnemyReach.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// The name is turned into an id on the first call and kept, so the per-frame pose changes do not
// look it up again.
int IsRunningId() {
  static const int id = engine::Animator::NameToId("isRunning");
  return id;
}
int IsAttackingId() {
  static const int id = engine::Animator::NameToId("isAttacking");
  return id;
}
}  // namespace

engine::NavAgent* UnitBoss::Agent() {
  if (agent.Get() == nullptr) agent = GetComponent<engine::NavAgent>();
  return agent.Get();
}

// An animator set by the scene wins; otherwise the one from the unit's animation is kept. It can
// still be null, and callers then skip the pose.
engine::Animator* UnitBoss::Anim() {
  if (animator.Get() == nullptr) {
    if (UnitAnimation* a = UnitAnim()) animator = a->Anim();
  }
  return animator.Get();
}

// Offers the boss's operations to the behaviour tree by name, so these strings must match the ones
// the tree uses. Without a BehaviourAgent nothing is registered.
void UnitBoss::OnCreate() {
  Unit::OnCreate();
  auto* bt = GetComponent<engine::BehaviourAgent>();
  if (bt == nullptr) return;
  // Wraps an operation that finishes within its call: it runs and the task succeeds at once. The
  // member pointer is captured by value because the handler outlives this helper.
  auto now = [this](void (UnitBoss::*op)()) {
    return engine::BehaviourAgent::ActionHandlers{[this, op](const engine::BtTask& t) {
                                                    (this->*op)();
                                                    t.Succeed();
                                                  },
                                                  {}};
  };
  bt->RegisterAction("Idle", *this, now(&UnitBoss::Idle));
  bt->RegisterAction("SetCanMove", *this, now(&UnitBoss::SetCanMove));
  bt->RegisterAction("Attack", *this, now(&UnitBoss::Attack));
  bt->RegisterAction("GoRandom", *this,
                     {[this](const engine::BtTask& t) {
                        // ActionDone must be set before GoRandom, which can end the wander within
                        // the call and would then have nothing to report to.
                        ActionDone = [t] { t.Succeed(); };
                        GoRandom();
                      },
                      [this](const engine::BtTask&) { isGoRandom = false; }});
  bt->RegisterQuery("HasValidPathToPlayer", *this, [this] { return HasValidPathToPlayer(); });
  bt->RegisterQuery("CanAttackToPlayer", *this, [this] { return CanAttackToPlayer(); });
}

void UnitBoss::OnStart() {
  if (engine::NavAgent* a = Agent()) a->updateRotation = false;  // the boss turns itself
  Unit::OnStart();
}

void UnitBoss::OnFrame() {
  ChaseStep();
  if (isGoRandom) WanderCheck();
}

void UnitBoss::SetPose(bool running, bool attacking) {
  if (engine::Animator* a = Anim()) {
    a->SetBool(IsRunningId(), running);
    a->SetBool(IsAttackingId(), attacking);
  }
}

void UnitBoss::Idle() {
  canMove = false;
  SetPose(false, false);
  ManagerSound::SetChasing(*this, false);
}

void UnitBoss::SetCanMove() {
  isGoRandom = false;
  canMove = true;
  ManagerSound::SetChasing(*this, true);
}

void UnitBoss::OnDeactivate() {
  Unit::OnDeactivate();
  ManagerSound::SetChasing(*this, false);
}

// The distance is measured in all three axes, so a difference in height counts against the reach
// too.
bool UnitBoss::CanAttackToPlayer() const {
  const engine::Node* p = player.Get();
  return p != nullptr && glm::distance(Position(), p->Position()) <= AttackReach;
}

// Asks for a path to the player's exact position, without the second try at the walker's own
// height that ReachablePoint makes.
bool UnitBoss::HasValidPathToPlayer() {
  const engine::Node* p = player.Get();
  return p != nullptr && PathComplete(GetWorld(), Position(), p->Position());
}

void UnitBoss::RotateTowardPlayer(const engine::Vec3& p) {
  engine::Vec3 dir = Normalised(p - Position());
  // Flattened after normalising, so the length left shows how steep the direction is, not how far
  // the point lies. An offset of (0.1, 2, 0) leaves about 0.05, and the boss keeps its heading
  // rather than swing round for a point almost overhead.
  dir.y = 0;
  if (glm::length(dir) <= 0.1f) return;
  const engine::Quat look = glm::angleAxis(std::atan2(dir.x, dir.z), engine::kUp);
  const float t = std::clamp(Ez::TimeMod() * rotationSpeed, 0.0f, 1.0f);
  GetNode().SetRotation(glm::slerp(GetNode().Rotation(), look, t));
}

// The agent must exist; both callers check it first. A refused request leaves sentOnce false, so
// the next call asks again whatever the distance. After an accepted one, a point 0.3 away from the
// destination is ignored and one 0.6 away is sent.
void UnitBoss::Retarget(const engine::Vec3& point) {
  engine::NavAgent* a = Agent();
  if (sentOnce && glm::distance(a->Destination(), point) <= RetargetDistance) return;
  sentOnce = a->SetDestination(point);
}

void UnitBoss::ChaseStep() {
  engine::Node* p = player.Get();
  engine::NavAgent* a = Agent();
  if (!canMove || p == nullptr || a == nullptr) return;
  RotateTowardPlayer(p->Position());
  engine::NavHit h;
  const bool hasH = GetWorld().GetSystem<engine::NavSystem>().SamplePosition(p->Position(), navMeshCheckRadius,
                                                                              engine::kNavAllAreas, h);
  // The straight distance is a second test beside the path's. With an agent stopping distance of 2
  // and no path left to walk, a player 2.2 away lets the boss stand, while one 2.4 away sets it
  // running. With no mesh near the player it stands still.
  const bool running = hasH && (a->PathPending() || a->RemainingDistance() > a->stoppingDistance ||
                                glm::distance(Position(), p->Position()) > a->stoppingDistance + CatchUpMargin);
  if (!running) {
    a->SetStopped(true);
    if (engine::Animator* anim = Anim()) anim->SetBool(IsRunningId(), false);
    return;
  }
  // Standing still for a frame (the player briefly off the mesh) must not leave the agent held:
  // the path may be the same one as before.
  a->SetStopped(false);
  Retarget(h.position);
  SetPose(true, false);
}

void UnitBoss::GoRandom() {
  engine::NavAgent* a = Agent();
  if (a == nullptr) return;
  isGoRandom = true;
  a->ResetPath();
  // A chase that stood still last held the agent; a wander walks.
  a->SetStopped(false);
  auto& nav = GetWorld().GetSystem<engine::NavSystem>();
  engine::NavHit hit;
  // The fallback if every draw misses the mesh: the sample after the loop then looks around the
  // boss itself.
  targetPos = Position();
  for (int i = 0; i < WanderTries; ++i) {
    const engine::Vec3 s = Ez::InsideUnitSphere();
    // Flattened to the boss's height; a draw of (0.5, 0.3, -0.25) becomes an offset of (4, 0, -2).
    const engine::Vec3 candidate = Position() + engine::Vec3(s.x, 0.0f, s.z) * WanderRadius;
    if (nav.SamplePosition(candidate, WanderRadius, engine::kNavAllAreas, hit)) {
      targetPos = hit.position;
      break;
    }
  }
  if (!nav.SamplePosition(targetPos, navMeshCheckRadius, engine::kNavAllAreas, hit)) {
    // Nowhere to go: the wander is over before it began.
    EndWander();
    return;
  }
  Retarget(hit.position);
  SetPose(true, false);
}

void UnitBoss::WanderCheck() {
  // Despite the method's name this turns the boss to the wander point; the agent's own turning is
  // switched off in OnStart.
  RotateTowardPlayer(targetPos);
  if (HasValidPathToPlayer()) {
    EndWander();
    return;
  }
  engine::NavAgent* a = Agent();
  // A pending path is not judged yet, as its remaining distance does not describe the new route.
  if (a != nullptr && !a->PathPending() && a->RemainingDistance() <= a->stoppingDistance && !a->HasPath()) EndWander();
}

void UnitBoss::EndWander() {
  // Cleared before the callback, which may start another wander; clearing it afterwards would
  // cancel that one.
  isGoRandom = false;
  if (ActionDone) {
    auto done = ActionDone;  // the call may replace it
    done();
  }
}

}  // namespace Lumo

// Bot: the walk from area to area, the jumps, and vanishing.
#include "game/bots/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "framework/util/Ez.h"
#include "game/bots/AreaJump.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// How far above or beside a ground point the mesh may lie.
constexpr float kOnMesh = 0.1f;
}  // namespace

engine::NavAgent* Bot::Agent() {
  if (navMeshAgent.Get() == nullptr) navMeshAgent = GetComponent<engine::NavAgent>();
  return navMeshAgent.Get();
}

void Bot::OnActivate() {
  Unit::OnActivate();
  if (name.txtName.Get() == nullptr) name.txtName = txtName;
  if (listSkins.empty()) return;
  for (const auto& s : listSkins) {
    if (engine::Node* n = s.Get()) n->SetActive(false);
  }
  if (engine::Node* n = Ez::GetRandom(listSkins).Get()) n->SetActive(true);
}

void Bot::SetAgentOn(bool on) {
  engine::NavAgent* a = Agent();
  if (a == nullptr) return;
  if (!on && a->IsOnNavMesh()) a->SetStopped(true);
  a->SetEnabled(on);
}

void Bot::SetOnGround(bool value) {
  if (engine::Animator* a = animator.Get()) a->SetBool("OnGround", value);
}

void Bot::Face(const engine::Vec3& point) {
  const engine::Vec3 p = Position();
  const engine::Vec3 d(point.x - p.x, 0, point.z - p.z);
  if (glm::length(d) < 1e-4f) return;
  GetNode().SetEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
}

void Bot::SetListTarget(const std::vector<engine::Handle<Area>>& list) {
  listArea = list;
  isJumping = false;
  StopRoutine("jump");
  SetAgentOn(false);
  if (!listArea.empty()) {
    if (Area* first = listArea.front().Get()) Face(first->GetNode().Position());
  }
  // Set before Go, which shortens it for a route that is already over.
  timerHide = kHideAfter;
  Go();
}

void Bot::Go() {
  SetOnGround(true);
  Area* area = nullptr;
  while (!listArea.empty() && (area = listArea.front().Get()) == nullptr) listArea.erase(listArea.begin());
  if (area == nullptr) {
    timerHide = kHideAtEnd;
    isMove = false;
    if (engine::NavAgent* a = Agent(); a != nullptr && a->IsOnNavMesh()) a->SetStopped(true);
    return;
  }
  SetAgentOn(true);
  targetPos = area->GetPosition();
  if (targetPos == engine::Vec3(0.0f)) Ez::Log("walker " + GetNode().Name() + ": no ground point in area " + area->GetNode().Name());
  if (engine::NavAgent* a = Agent()) {
    // The agent walks on the mesh, which lies a little above the ground; measured against the
    // ground point it could stop just out of reach and never arrive.
    engine::NavHit onMesh;
    if (GetWorld().GetSystem<engine::NavSystem>().SamplePosition(targetPos, kOnMesh, a->areaMask, onMesh)) targetPos = onMesh.position;
    a->SetDestination(targetPos);
    a->SetStopped(false);
  }
  isMove = true;
}

void Bot::OnFrame() {
  engine::NavAgent* a = Agent();
  if (isMove && a != nullptr && a->IsActiveAndEnabled()) {
    const engine::Vec3 p = Position();
    // The agent itself stops at kArrive along its path; a hair more takes that stop as arrival.
    if (glm::distance(p, targetPos) <= kArrive + 1e-3f) {
      a->SetStopped(true);
      isMove = false;
      OnTarget();
    }
  }
  if (UnitAnimation* anim = UnitAnim()) anim->SetMoving(isMove);
  if (timerHide > 0) {
    timerHide -= Ez::TimeMod();
    if (timerHide <= 0) Hide();
  }
}

void Bot::OnTarget() {
  timerHide = kHideAfter;
  if (listArea.empty()) return;
  currentArea = listArea.front();
  listArea.erase(listArea.begin());
  auto* jump = dynamic_cast<AreaJump*>(currentArea.Get());
  if (jump == nullptr) {
    Go();
    return;
  }
  Area* target = jump->JumpTarget.Get();
  if (target == nullptr) {
    // Reported, then walked on from like a plain area.
    Ez::Log("jump area " + jump->GetNode().Name() + " has no JumpTarget");
    Go();
    return;
  }
  SetAgentOn(false);
  const engine::Vec3 to = target->GetPosition();
  Face(to);
  SetOnGround(false);
  if (engine::Animator* an = animator.Get()) an->CrossFadeInFixedTime("Jump", 0.1f);
  isJumping = true;
  StartRoutine(JumpArc(this, Position(), to, jump->JumpHeight, jump->JumpTime), "jump");
}

engine::Routine Bot::JumpArc(Bot* self, engine::Vec3 from, engine::Vec3 to, float height, float seconds) {
  float t = 0;
  while (t < seconds) {
    co_await engine::NextFrame();
    t = std::min(seconds, t + Ez::TimeMod());
    const float k = t / seconds;
    self->GetNode().SetPosition(from + (to - from) * k + engine::Vec3(0, 4 * height * k * (1 - k), 0));
  }
  self->isJumping = false;
  // Landing is the arrival at the area after the jump.
  self->OnTarget();
}

void Bot::Hide() {
  timerHide = 0;
  isMove = false;
  StopRoutine("jump");
  name.Return();
  GetNode().SetActive(false);
}

}  // namespace Lumo

// NavAgent: one crowd agent, its path state and the node it moves.
#include "engine/nav/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {

// dtCrowd slows down towards the goal and never quite reaches it; this close counts as there.
constexpr float kArriveDistance = 0.05f;

// These three states cover the time between a move request and the crowd's answer. Until then the
// agent's corner list does not describe the new path, so RemainingDistance falls back to a
// straight line.
bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavAgent::OnActivate() { GetWorld().GetSystem<NavSystem>().AddAgent(*this); }

void NavAgent::OnDeactivate() {
  // The pointer is null when the agent never joined a system or when the NavSystem was destroyed
  // first, since its destructor clears it.
  if (system != nullptr) system->RemoveAgent(*this);
}

// Joins or rejoins the crowd at the node's current position. AddAgent, RebuildCrowd and Warp all
// come through here, and each early return leaves crowdIndex at -1, which is how the other methods
// know the agent is off the mesh.
void NavAgent::Attach(NavSystem& owner) {
  system = &owner;
  dtCrowd* crowd = owner.Crowd();
  if (crowd == nullptr) return;
  // The old slot goes first, so an agent that warps does not occupy two. RebuildCrowd sets the
  // index to -1 beforehand, because an index from the old crowd means nothing in the new one.
  if (crowdIndex >= 0) crowd->removeAgent(crowdIndex);
  crowdIndex = -1;
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = stopped ? 0.0f : speed;
  params.collisionQueryRange = radius * 12.0f;
  params.pathOptimizationRange = radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = static_cast<unsigned char>(owner.FilterIndexFor(areaMask));
  params.userData = this;
  const Vec3 start = GetNode().Position();
  const int index = crowd->addAgent(&start.x, &params);
  if (index < 0) {
    log::Warn("nav", "agent '{}' could not join the crowd (too many agents)", GetNode().Path());
    return;
  }
  const dtCrowdAgent* ag = crowd->getAgent(index);
  // Detour hands out a slot even when it finds no polygon near the start, and marks it invalid.
  // Giving the slot back keeps it free for other agents.
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    crowd->removeAgent(index);
    return;
  }
  crowdIndex = index;
  GetNode().SetPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
  // A destination outlives a rebake: the request is made again in the new crowd. Warp clears
  // wantsPath before attaching, so it does not revive the old path.
  if (wantsPath) PushTarget();
}

void NavAgent::Detach() {
  if (system != nullptr && system->Crowd() != nullptr && crowdIndex >= 0) system->Crowd()->removeAgent(crowdIndex);
  crowdIndex = -1;
}

// Needs a live crowd and a valid crowdIndex. The destination is snapped with the agent's own
// filter, so areas outside its mask are not chosen, and the snapped point replaces the requested
// one.
void NavAgent::PushTarget() {
  dtCrowd* crowd = system->Crowd();
  const dtCrowdAgent* ag = crowd->getAgent(crowdIndex);
  const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
  dtPolyRef ref = 0;
  float nearest[3];
  crowd->getNavMeshQuery()->findNearestPoly(&destination.x, crowd->getQueryHalfExtents(), filter, &ref, nearest);
  if (ref == 0 || !crowd->requestMoveTarget(crowdIndex, ref, nearest)) {
    wantsPath = false;
    return;
  }
  destination = Vec3(nearest[0], nearest[1], nearest[2]);
  wantsPath = true;
}

bool NavAgent::SetDestination(const Vec3& target) {
  destination = target;
  if (!IsOnNavMesh()) return false;
  PushTarget();
  return wantsPath;
}

void NavAgent::ResetPath() {
  wantsPath = false;
  if (IsOnNavMesh()) system->Crowd()->resetMoveTarget(crowdIndex);
}

bool NavAgent::Warp(const Vec3& position) {
  wantsPath = false;
  // The node moves before Attach, which reads its start position from the node. An inactive
  // agent's node is still moved, though the result is false.
  GetNode().SetPosition(position);
  if (!IsActiveAndEnabled() || system == nullptr || system->Crowd() == nullptr) return false;
  Attach(*system);
  return IsOnNavMesh();
}

void NavAgent::SetStopped(bool value) {
  stopped = value;
  ApplySettings();
}

void NavAgent::ApplySettings() {
  if (!IsOnNavMesh()) return;
  dtCrowd* crowd = system->Crowd();
  // Starting from a copy of the crowd's current parameters keeps the fields not set below, such as
  // the update flags and userData.
  dtCrowdAgentParams params = crowd->getAgent(crowdIndex)->params;
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = stopped ? 0.0f : speed;
  params.queryFilterType = static_cast<unsigned char>(system->FilterIndexFor(areaMask));
  crowd->updateAgentParameters(crowdIndex, &params);
}

bool NavAgent::SettingsChanged() const {
  if (!IsOnNavMesh()) return false;
  const dtCrowdAgentParams& p = system->Crowd()->getAgent(crowdIndex)->params;
  return p.radius != radius || p.height != height || p.maxAcceleration != acceleration ||
         p.maxSpeed != (stopped ? 0.0f : speed) || p.queryFilterType != system->FilterIndexFor(areaMask);
}

bool NavAgent::PathPending() const {
  if (!wantsPath || !IsOnNavMesh()) return false;
  return Pending(*system->Crowd()->getAgent(crowdIndex));
}

bool NavAgent::HasPath() const {
  if (!wantsPath || !IsOnNavMesh()) return false;
  return system->Crowd()->getAgent(crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavPathStatus NavAgent::PathStatus() const {
  if (!wantsPath || !IsOnNavMesh()) return NavPathStatus::None;
  const dtCrowdAgent* ag = system->Crowd()->getAgent(crowdIndex);
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::None;
  return ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// While planning is pending this is the straight distance to the destination. Afterwards it sums
// the known corners: from (0,0,0) through (3,0,0) to (3,0,4) gives 3 + 4 = 7.
float NavAgent::RemainingDistance() const {
  if (!wantsPath || !IsOnNavMesh()) return 0.0f;
  const dtCrowdAgent* ag = system->Crowd()->getAgent(crowdIndex);
  Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
  if (Pending(*ag)) return glm::distance(at, destination);
  float total = 0;
  bool reachedEnd = false;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 corner(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
    total += glm::distance(at, corner);
    at = corner;
    reachedEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
  }
  // The crowd keeps just the next few corners. If the last one is not the path's end, a straight
  // line to the corridor target stands in for the rest, so the result can be shorter than the real
  // path.
  if (!reachedEnd) {
    const float* target = ag->corridor.getTarget();
    total += glm::distance(at, Vec3(target[0], target[1], target[2]));
  }
  return total;
}

Vec3 NavAgent::Velocity() const {
  if (!IsOnNavMesh()) return Vec3(0.0f);
  const dtCrowdAgent* ag = system->Crowd()->getAgent(crowdIndex);
  return Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

void NavAgent::AfterCrowdUpdate(float dt) {
  if (!IsOnNavMesh()) return;
  dtCrowd* crowd = system->Crowd();
  const dtCrowdAgent* ag = crowd->getAgent(crowdIndex);
  GetNode().SetPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));

  if (wantsPath) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      wantsPath = false;
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
               RemainingDistance() <= std::max(stoppingDistance, kArriveDistance)) {
      crowd->resetMoveTarget(crowdIndex);
      wantsPath = false;
    }
  }

  if (!updateRotation) return;
  // Height is dropped so that slopes do not tilt the node, and below 0.1 units per second the
  // direction is too unsteady to turn by. Yaw 0 faces +Z, and movement along +X gives 90 degrees.
  const Vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
  if (glm::length(v) < 0.1f) return;
  const float yaw = std::atan2(v.x, v.z);
  const Quat wanted = glm::angleAxis(yaw, kUp);
  const Quat current = GetNode().Rotation();
  // A quaternion and its negative are the same rotation, so abs picks the shorter turn. The min
  // keeps rounding from pushing acos out of its domain, which would give NaN.
  const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(current, wanted)))));
  const float maxStep = angularSpeed * dt;
  // At 360 degrees per second and a dt of 1/60 the step is 6 degrees, so a 90 degree turn moves
  // 6/90 of the way this frame. A smaller remaining angle snaps to the heading.
  GetNode().SetRotation(angle <= maxStep || angle <= 0.0f ? wanted : glm::slerp(current, wanted, maxStep / angle));
}

}  // namespace engine

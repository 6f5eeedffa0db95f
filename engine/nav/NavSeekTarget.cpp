// NavSeekTarget: keeps the agent's destination on the target node.
#include "engine/nav/NavSeekTarget.h"

#include "engine/nav/NavAgent.h"

namespace engine {

void NavSeekTarget::OnFrame() {
  Node* goal = target.Get();
  NavAgent* agent = GetComponent<NavAgent>();
  if (goal == nullptr || agent == nullptr || !agent->IsOnNavMesh()) return;
  const Vec3 p = goal->Position();
  if (sent && glm::distance(p, sentTo) < repathDistance) return;
  if (agent->SetDestination(p)) {
    sent = true;
    sentTo = p;
  }
}

}  // namespace engine

// AutoMoving: the point list and the prepared leg.
#include "game/unit/AutoMoving.h"

#include <glm/geometric.hpp>

#include "engine/core/Node.h"

namespace Lumo {

// Keeps at most ten points, putting the node on the new oldest one as older ones drop out, and
// prepares a timed leg from the current position to the front of the list.
void AutoMoving::UpdatePath(const engine::Vec3& v) {
  listPath.push_back(v);
  while (listPath.size() > 10) {
    listPath.erase(listPath.begin());
    GetNode().SetPosition(listPath.front());
  }
  InitMove();
}

void AutoMoving::InitMove() {
  if (listPath.empty()) {
    Moving = false;
    return;
  }
  StartLeg(listPath.front(), listPath.size());
}

void AutoMoving::StartLeg(const engine::Vec3& to, size_t points) {
  From = Position();
  To = to;
  currentTime = 0;
  // With Speed 6 and 10 points the divisor is 6 * 2 = 12, so a 24-unit leg takes 2 seconds.
  totalTime = glm::length(To - From) / (Speed * (1.0f + 0.1f * static_cast<float>(points)));
  Moving = true;
}

}  // namespace Lumo

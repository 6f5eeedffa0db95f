// PlayerLineHand: the cable's two points, each frame.
#include "game/hands/PlayerLineHand.h"

#include "engine/render/LineRenderer.h"

namespace Lumo {

void PlayerLineHand::OnStart() {
  if (lineRenderer.Get() == nullptr) lineRenderer = GetComponent<engine::LineRenderer>();
}

void PlayerLineHand::OnAfterFrame() {
  engine::LineRenderer* line = lineRenderer.Get();
  engine::Node* from = lineFrom.Get();
  engine::Node* to = lineTo.Get();
  if (line == nullptr || from == nullptr || to == nullptr) return;
  if (line->PositionCount() != 2) line->SetPositionCount(2);
  // In this node's space, so the line is right however the node is turned.
  line->SetPosition(0, GetNode().InverseTransformPoint(from->Position()));
  line->SetPosition(1, GetNode().InverseTransformPoint(to->Position()));
}

}  // namespace Lumo

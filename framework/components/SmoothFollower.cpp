// SmoothFollower and UpdateLayerOrder2D.
#include "framework/components/SmoothFollower.h"

#include <algorithm>

#include "framework/util/Ez.h"

namespace Lumo {

// Eases in two stages: p closes part of its gap to the target, then the node closes part of its
// gap to p, so the node trails behind both. The depth helper uses height alone, so y 250 gives z
// 2.5.
void SmoothFollower::OnAfterFrame() {
  engine::Node* followed = target.Get();
  if (followed == nullptr) return;
  const float step = Ez::FixedTimeMod();
  p += (followed->Position() - p) * std::clamp(step * accel, 0.0f, 1.0f);
  const engine::Vec3 own = GetNode().Position();
  // A switched-off axis takes the node's own coordinate as its goal, which makes the gap zero
  // there.
  const engine::Vec3 goal{X ? p.x : own.x, Y ? p.y : own.y, Z ? p.z : own.z};
  // The factor stops at 1, so a long frame lands on the goal instead of passing it.
  GetNode().SetPosition(own + (goal - own) * std::clamp(step * speed, 0.0f, 1.0f));
}

void UpdateLayerOrder2D::OnFrame() {
  const engine::Vec3 pos = GetNode().Position();
  GetNode().SetPosition({pos.x, pos.y, pos.y / 100.0f});
}

}  // namespace Lumo

// Tweens of node transforms: move, local move, rotate, scale and jump arcs. Each tween's target is
// the node, so KillTarget(TweenTarget(node)) stops them; a destroyed node ends its tweens quietly.
#pragma once

#include "engine/core/Node.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

/// The target key of a node's tweens.
inline uint64_t TweenTarget(const Node& node) { return node.Id(); }

namespace tween {

TweenHandle Move(Node& node, const Vec3& to, float duration);
TweenHandle LocalMove(Node& node, const Vec3& to, float duration);
/// World Euler angles in degrees, each interpolated as a number (so 0 to 360 turns a full circle).
TweenHandle Rotate(Node& node, const Vec3& toDegrees, float duration);
TweenHandle LocalRotate(Node& node, const Vec3& toDegrees, float duration);
TweenHandle Scale(Node& node, const Vec3& to, float duration);
/// Moves to `to` in `jumps` hops that rise `power` above the straight line.
TweenHandle Jump(Node& node, const Vec3& to, float power, int jumps, float duration);

}  // namespace tween
}  // namespace engine

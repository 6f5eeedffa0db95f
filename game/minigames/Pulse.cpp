// ActionScale: one sequence of two scale tweens.
#include "game/minigames/Pulse.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace Lumo {

// Ties the whole sequence to the node as its tween target, so a KillTarget on that node reaches
// both halves of the pulse; an empty callback is not attached.
engine::TweenHandle ActionScale(engine::Node& node, float scale, std::function<void()> then) {
  engine::TweenHandle s = node.GetWorld().GetSystem<engine::TweenSystem>().NewSequence();
  s.SetTarget(engine::TweenTarget(node));
  s.Append(engine::tween::Scale(node, engine::Vec3(scale), 0.5f));
  s.Append(engine::tween::Scale(node, engine::Vec3(1.0f), 0.5f));
  if (then) s.OnComplete(std::move(then));
  return s;
}

}  // namespace Lumo

// TrapCollapse: down, a pause, up, a pause.
#include "game/level/traps/TrapCollapse.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace Lumo {

// Moves the block between its resting place and targetValue in an endless tween loop. The resting
// position is stored before the delayed Attack needs it for the way back. With the default timings
// one loop lasts 0.3 + 0.5 + 0.6 + 1 = 2.4 s.
void TrapCollapse::OnStart() {
  localPos = GetNode().LocalPosition();
  engine::Handle<TrapCollapse> self(this);
  Invoke("Attack", 1, [self] {
    if (TrapCollapse* t = self.Get()) t->Attack();
  });
}

void TrapCollapse::Attack() {
  engine::Node& n = GetNode();
  const engine::Vec3 at = n.LocalPosition();
  // Ends an earlier loop first, so that a repeated call does not leave two sequences moving the
  // same node.
  s.Kill();
  s = GetWorld().GetSystem<engine::TweenSystem>().NewSequence();
  s.Append(engine::tween::LocalMove(n, {at.x, targetValue, at.z}, moveDuration).SetEase(engine::Ease::InOutQuad));
  s.AppendInterval(timeDelay);
  s.Append(engine::tween::LocalMove(n, localPos, returnDuration).SetEase(engine::Ease::InOutQuad));
  s.AppendInterval(timeAttack);
  s.SetLoops(-1);
}

}  // namespace Lumo

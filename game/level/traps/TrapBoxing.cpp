// TrapBoxing: out together, a pause, back together, a pause.
#include "game/level/traps/TrapBoxing.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Lumo {

void TrapBoxing::Attack() {
  engine::Node* l = leftPart.Get();
  engine::Node* r = rightPart.Get();
  if (l == nullptr || r == nullptr) return;
  s.Kill();
  // The out-stroke keeps the parts' x and y as they are when the loop is built.
  s = GetWorld().GetSystem<engine::TweenSystem>().NewSequence();
  s.Append(Stroke(*l, WithZ(l->LocalPosition(), targetValue), moveDuration));
  s.Join(Stroke(*r, WithZ(r->LocalPosition(), targetValue), moveDuration));
  s.AppendInterval(timeDelay);
  s.Append(Stroke(*l, lLocalPos, returnDuration));
  s.Join(Stroke(*r, rLocalPos, returnDuration));
  s.AppendInterval(timeAttack);
  s.SetLoops(-1);
}

}  // namespace Lumo

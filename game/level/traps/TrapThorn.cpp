// TrapThorn: the left row out at the start, then the rows take turns.
#include "game/level/traps/TrapThorn.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Lumo {

// Drives two spike rows in opposite phase, one extending while the other retracts. The base
// OnStart must run first: it reads the resting positions, and after the left row is moved out it
// would store the extended place as its rest.
void TrapThorn::OnStart() {
  TrapStrokes::OnStart();
  if (engine::Node* l = leftPart.Get()) l->SetLocalPosition(WithZ(lLocalPos, targetValue));
}

void TrapThorn::Attack() {
  engine::Node* l = leftPart.Get();
  engine::Node* r = rightPart.Get();
  if (l == nullptr || r == nullptr) return;
  s.Kill();
  s = GetWorld().GetSystem<engine::TweenSystem>().NewSequence();
  // Targets come from the stored rests, not from current positions, as the left row is already
  // out. The loop ends with left out and right in, just as it began, so repeats do not jump.
  s.Append(Stroke(*l, lLocalPos, returnDuration));
  s.Join(Stroke(*r, WithZ(rLocalPos, targetValue), moveDuration));
  s.AppendInterval(timeDelay);
  s.Append(Stroke(*l, WithZ(lLocalPos, targetValue), moveDuration));
  s.Join(Stroke(*r, rLocalPos, returnDuration));
  s.AppendInterval(timeAttack);
  s.SetLoops(-1);
}

}  // namespace Lumo

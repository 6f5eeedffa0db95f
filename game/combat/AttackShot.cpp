// AttackShot: the sweep along each frame's travel.
#include "game/combat/AttackShot.h"

#include "framework/util/Ez.h"

namespace Lumo {

// Flies straight along dMove and sweeps each frame's path before moving over it, so a fast shot
// does not jump past a unit between two frames.
void AttackShot::OnFrame() {
  CalculateTrajectory();
  Move();
  CheckLife();
}

void AttackShot::Move() {
  if (timerLife <= 0) return;
  const float dt = Ez::TimeMod();
  const engine::Vec3 dir = attackInfo.dMove;
  const std::vector<engine::RaycastHit> hits = Sweep(dir, attackInfo.baseData.MoveValue[0] * dt);
  engine::Handle<Attack> alive(this);
  // Neighbouring sweeps can touch the same unit; `once` keeps it from being hit again.
  const int last = HitUnits(hits, true);
  if (alive.Get() == nullptr) return;
  if (last >= 0) {
    // The hit limit was reached inside this step, so the shot ends at that hit's distance and not
    // at the step's end.
    GetNode().SetPosition(Position() + dir * hits[static_cast<size_t>(last)].distance);
    Hide();
    return;
  }
  GetNode().SetPosition(Position() + dir * currentSpeed * dt);
}

}  // namespace Lumo

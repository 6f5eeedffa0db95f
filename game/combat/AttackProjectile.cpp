// AttackProjectile: the travelling kinds' shared start and clocks.
#include "game/combat/AttackProjectile.h"

#include "framework/util/Ez.h"

namespace Lumo {

// Gives the travelling attacks their common start: speed from MoveValue[0], cleared clocks, a
// lifetime and a visual that pops in. Derived kinds run this OnInitialized first and then add
// their own motion. CalculateTrajectory advances the clocks only while life remains.
const char* AttackProjectile::MissingField() const {
  if (attackInfo.baseData.MoveValue.empty()) return "MoveValue";
  return Attack::MissingField();
}

void AttackProjectile::ResetMotion() {
  Attack::ResetMotion();
  currentSpeed = 0;
  vMove = engine::Vec3(0.0f);
  timerSpeed = 0;
  timerRotation = 0;
}

void AttackProjectile::OnInitialized() {
  Attack::OnInitialized();
  currentSpeed = attackInfo.baseData.MoveValue[0];
  timerSpeed = 0;
  timerRotation = 0;
  // Without a positive value here CalculateTrajectory does nothing, and the moves of derived kinds
  // that test timerLife stay still.
  timerLife = timeLife;
}

void AttackProjectile::Show() {
  Attack::Show();
  engine::Node* v = nVisual.Get();
  if (v == nullptr) return;
  v->SetLocalScale(engine::Vec3(0.0f));
  const engine::Vec3 to = attackInfo.dataEventAttack.To;
  // A visual already standing on the aim point has no direction to look in, so it keeps its
  // rotation.
  if (glm::length(to - v->Position()) > 1e-5f) v->LookAt(to);
  StartRoutine(GrowVisual(), "grow");
}

engine::Routine AttackProjectile::GrowVisual() {
  co_await engine::NextFrame();
  if (engine::Node* v = nVisual.Get()) v->SetLocalScale(engine::Vec3(1.0f));
}

void AttackProjectile::OnFrame() { CalculateTrajectory(); }

void AttackProjectile::CalculateTrajectory() {
  if (timerLife <= 0) return;
  const float dt = Ez::TimeMod();
  timerSpeed += dt;
  timerRotation += dt;
}

}  // namespace Lumo

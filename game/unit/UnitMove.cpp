// UnitMove: taking Move signals, the movement routine, facing and the move flag.
#include "game/unit/UnitMove.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/util/Ez.h"
#include "game/unit/UnitAnimation.h"
#include "game/unit/UnitSeams.h"

namespace Lumo {

// Carries out Move signals either by placing the node once a frame or by pushing the rigid body
// once a physics step. OnSignal stores a target in pMove and a direction in vMove and starts
// OnMove if the unit was standing; during a move it only changes those values, and the running
// routine picks them up. OnMove repeats Step until arrival, then clears IsMoving and calls OnDone.
// Facing is turned when a signal arrives, not on each step.
void UnitMove::LookUpControls() {
  if (controlsLooked) return;
  // Set whatever the scan finds, so a unit lacking either control is not scanned again and one
  // added later is not seen.
  controlsLooked = true;
  for (const auto& c : GetNode().Components()) {
    if (controlAim.Get() == nullptr && dynamic_cast<AimSeam*>(c.get()) != nullptr) controlAim = c.get();
    if (controlGravity.Get() == nullptr && dynamic_cast<FlightSeam*>(c.get()) != nullptr) controlGravity = c.get();
  }
}

AimSeam* UnitMove::ControlAim() {
  LookUpControls();
  // The handle holds a plain component, so the interface is recovered by a cast on each call; an
  // empty handle gives null.
  return dynamic_cast<AimSeam*>(controlAim.Get());
}

FlightSeam* UnitMove::ControlGravity() {
  LookUpControls();
  return dynamic_cast<FlightSeam*>(controlGravity.Get());
}

void UnitMove::Init() {
  UnitProperty::Init();
  StopAllRoutines();
  canMove = true;
  IsMoving = false;
}

void UnitMove::OnDeactivate() {
  StopAllRoutines();
  // A stopped routine cannot clear this flag itself, and OnSignal starts a new one only while it
  // is false; left true, the unit would not move again.
  IsMoving = false;
}

void UnitMove::SetCanMove(bool value) {
  const bool was = canMove;
  canMove = value;
  if (was && !value) Stop();
}

// Ends the move without calling OnDone, which is kept for arrival.
void UnitMove::Stop() {
  IsMoving = false;
  pMove = Position();
  vMove = engine::Vec3(0.0f);
  StopAllRoutines();
  PlayAnimStop();
}

bool UnitMove::OnSignal(Lumo::Unit* /*u*/, UnitSignal signal, const SignalArg& e) {
  if (signal != UnitSignal::Move) return false;
  // The signal still counts as taken, so no later property acts on it while movement is barred.
  if (!canMove) return true;
  const SignalMove* move = std::any_cast<SignalMove>(&e);
  VEXA_ASSERT(move != nullptr, "a Move signal carries a SignalMove");
  if (move == nullptr) return true;
  sMove = *move;
  switch (sMove.MoveType) {
    case MoveType::STOP: Stop(); return true;
    case MoveType::BY:
      // BY gives a direction, so the target is put far ahead: from the origin, (0, 0, 1) aims at
      // (0, 0, 1000), and the move goes on until then unless another signal changes it.
      pMove = Position() + sMove.MoveTarget * 1000.0f;
      vMove = Normalised(sMove.MoveTarget);
      break;
    case MoveType::TO:
      pMove = sMove.MoveTarget;
      vMove = Normalised(pMove - Position());
      break;
    default: break;
  }
  if (!IsMoving) {
    IsMoving = true;
    StopAllRoutines();
    StartRoutine(OnMove(), "OnMove");
  }
  PlayAnimMove();
  return true;
}

bool UnitMove::Step() {
  Lumo::Unit* u = Unit();
  const engine::Vec3 position = Position();
  const float dist = glm::length(pMove - position);
  const float speed = u != nullptr && u->Stats != nullptr ? u->Stats->Speed() : 0.0f;
  if (moveSolution == MoveSolution::POSITION) {
    const float dt = Ez::TimeMod();
    // Speed 6 with a TimeMod of 1 gives 0.3 units. When no more than that is left, the node is put
    // exactly on pMove, so it cannot overshoot.
    const float stepLength = speed / 20.0f * dt;
    if (dist > stepLength) {
      GetNode().SetPosition(position + vMove * stepLength);
      return true;
    }
    GetNode().SetPosition(pMove);
    return false;
  }
  // The negated test also ends the move when the distance is NaN.
  if (!(dist > 0.1f)) return false;
  // Follow slopes and steps: aim the push at the ground just ahead.
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  engine::QueryFilter filter;
  filter.mask = layerGround;
  const engine::Vec3 probe = position + Normalised(vMove) * 0.1f;
  if (physics.Raycast(probe, engine::Vec3(0, -1, 0), 0.1f, raycastHit, filter)) {
    // The tilted direction replaces vMove, so the next step probes along it; without a hit the
    // last direction stays in use.
    vMove = Normalised(raycastHit.point - position);
  }
  if (engine::Rigidbody* body = u != nullptr ? u->Rigidbody() : nullptr) {
    body->AddForce(vMove * Ez::FixedTimeMod() * 30.0f * speed, engine::ForceMode::Acceleration);
  }
  return true;
}

engine::Routine UnitMove::OnMove() {
  while (IsMoving) {
    if (!Step()) {
      IsMoving = false;
      // Taken out of sMove before the call, because the callback may send a Move signal that
      // overwrites sMove.
      auto done = std::move(sMove.OnDone);
      sMove.OnDone = nullptr;
      if (done) done();
      PlayAnimStop();
      break;
    }
    if (moveSolution == MoveSolution::PHYSICS) {
      co_await engine::NextStep();
    } else {
      co_await engine::EndOfFrame();
    }
  }
  if (moveSolution == MoveSolution::PHYSICS) {
    co_await engine::NextStep();
  } else {
    co_await engine::EndOfFrame();
  }
}

void UnitMove::PlayAnimMove() {
  Lumo::Unit* u = Unit();
  if (u == nullptr) return;
  const AimSeam* aim = ControlAim();
  const FlightSeam* flight = ControlGravity();
  const bool aiming = aim != nullptr && aim->IsAiming();
  const bool flying = moveSolution == MoveSolution::PHYSICS && flight != nullptr && flight->IsFlying();
  engine::Node* visual = u->Visual();
  // A direction that is zero or straight up or down has no heading, so the facing is left as it
  // is.
  if (!aiming && !flying && (vMove.x != 0 || vMove.z != 0)) {
    if (UnitAnimation* anim = u->UnitAnim()) {
      engine::Node& animNode = anim->GetNode();
      animNode.SetLocalRotation(engine::Quat(1, 0, 0, 0));
      // The model's own pivot between the animation and the turning node faces forward too.
      engine::Node* pivot = animNode.Parent();
      if (pivot != nullptr && pivot != visual && pivot != &GetNode()) pivot->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    }
    // Yaw is measured from +Z towards +X: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    const float yaw = glm::degrees(std::atan2(vMove.x, vMove.z));
    const engine::Quat target = engine::QuatFromEuler(engine::Vec3(0, yaw, 0));
    // A TimeMod of 0.01 blends a fifth of the way; from 0.05 up, the clamp lands on the target
    // instead of passing it.
    const float t = std::clamp(Ez::TimeMod() * 20.0f, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation, so flipping the target on a negative
    // dot product makes the blend turn the short way; normalising restores the unit length that
    // lerp loses.
    visual->SetRotation(glm::normalize(glm::lerp(visual->Rotation(), glm::dot(visual->Rotation(), target) < 0 ? -target : target, t)));
  }
  SetMovingFlag();
}

void UnitMove::PlayAnimStop() { SetMovingFlag(); }

void UnitMove::SetMovingFlag() {
  Lumo::Unit* u = Unit();
  if (UnitAnimation* anim = u != nullptr ? u->UnitAnim() : nullptr) anim->SetMoving(IsMoving);
}

}  // namespace Lumo

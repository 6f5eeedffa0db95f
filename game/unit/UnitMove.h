// Moves a unit on the Move signal: towards a point (TO), along a direction (BY) or not at all
// (STOP), by force on its rigid body after each physics step or by placing its node each frame,
// keeping its model turned the way it goes and the animator's "IsMoving" flag in step.
#pragma once

#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/unit/UnitProperty.h"

namespace Lumo {

enum class MoveSolution : int32_t { PHYSICS = 0, POSITION = 1 };

class AimSeam;
class FlightSeam;

class UnitMove : public UnitProperty {
 public:
  // Scene fields.
  MoveSolution moveSolution = MoveSolution::PHYSICS;
  /// The ground layers the physics solution probes.
  engine::LayerMask layerGround;
  /// Kept for the scenes that set it; the speed comes from the unit's stats.
  float MoveSpeed = 100;

  bool IsMoving = false;
  SignalMove sMove;
  engine::Vec3 pMove{0.0f};
  engine::Vec3 vMove{0.0f};
  engine::RaycastHit raycastHit;

  bool CanMove() const { return canMove; }
  /// Turning it off stops at once (without OnDone); turning it on only sets the flag.
  void SetCanMove(bool value);

  void Init() override;
  bool OnSignal(Lumo::Unit* u, UnitSignal signal, const SignalArg& e) override;
  /// Disabling the component ends the movement.
  void OnDeactivate() override;

  /// The movement routine: a step at once, then one after each physics step (PHYSICS) or at the
  /// end of each frame (POSITION), while moving.
  virtual engine::Routine OnMove();
  virtual void PlayAnimMove();
  virtual void PlayAnimStop();

  /// The aiming and flight controls on the unit's node, if any.
  AimSeam* ControlAim();
  FlightSeam* ControlGravity();

 private:
  void Stop();
  /// One step; false once arrived.
  bool Step();
  void SetMovingFlag();
  /// Finds the controls on the unit's node the first time they are asked for.
  void LookUpControls();

  bool canMove = true;
  engine::Handle<engine::Component> controlAim;
  engine::Handle<engine::Component> controlGravity;
  bool controlsLooked = false;
};

}  // namespace Lumo

// The player's control-mode switch: routes the stick and the jump by mode and applies each
// mode's entry effects (collider, velocity, stop, gravity).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/player/ControlType.h"
#include "game/unit/Unit.h"

namespace Lumo {

class ControlGravity;
class ControlMove;
class ControlJump;
class ControlClimb;
class ControlClimbLadder;

/// Main thread only.
class ControlCenter : public engine::Component {
 public:
  engine::LayerMask LayerGround;
  engine::LayerMask LayerLadder;
  /// The latest raw stick direction (x, y, 0), zero when released.
  engine::Vec3 vInput{0.0f};

  Lumo::ControlType GetControlType() const { return controlType; }
  /// A new value runs its entry effects, then is stored; the same value does nothing; once DEAD the
  /// mode stays DEAD.
  void SetControlType(Lumo::ControlType value);
  virtual void OnChangeControlType(Lumo::ControlType type);
  void OnMove(const SignalMove& signalMove);
  void OnJump();

  Lumo::Unit* Unit();
  Lumo::ControlGravity* ControlGravity();
  Lumo::ControlMove* ControlMove();
  Lumo::ControlJump* ControlJump();
  Lumo::ControlClimb* ControlClimb();
  Lumo::ControlClimbLadder* ControlClimbLadder();

  /// The player's control center (the first live one tagged "Player"), or null.
  static ControlCenter* OfPlayer(engine::World& world);
  /// The player's mode by name, or "" when there is no player.
  static std::string_view PlayerModeName(engine::World& world);

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Vec3 CameraRelativeUp(const engine::Vec3& v);
  template <class T>
  T* Sibling(engine::Handle<T>& cache);

  Lumo::ControlType controlType = Lumo::ControlType::RUN;
  engine::Handle<Lumo::Unit> unit;
  engine::Handle<Lumo::ControlGravity> controlGravity;
  engine::Handle<Lumo::ControlMove> controlMove;
  engine::Handle<Lumo::ControlJump> controlJump;
  engine::Handle<Lumo::ControlClimb> controlClimb;
  engine::Handle<Lumo::ControlClimbLadder> controlClimbLadder;
};

/// Turns (x, y) of a stick about the world up axis by the main camera's yaw into a world direction.
engine::Vec3 CameraRelative(engine::World& world, const engine::Vec3& stick);
/// True when the vector's squared length is below 1e-10.
inline bool IsZero(const engine::Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

}  // namespace Lumo

// Climbing: the ledge climb (airborne, pushing, a top level with the face) and the ladder climb
// (pushing into a ladder surface).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/unit/UnitSeams.h"

namespace engine {
class AudioSource;
}

namespace Lumo {

class ControlCenter;
class Unit;

class ControlClimb : public engine::Component, public ClimbSeam {
 public:
  engine::RaycastHit raycastHit;
  engine::Vec3 climbPoint{0.0f};
  float range = 0.05f;

  /// The pull-up onto the ledge (first animation event).
  void ClimbUp() override;
  /// The end of the climb (second animation event).
  void OffClimb() override;
  void OnFrame() override;

  Lumo::Unit* Unit();
  ControlCenter* Center();

 private:
  void OnClimb(const engine::RaycastHit& hit);
  engine::Routine MoveTo(engine::Vec3 target, float seconds, bool verticalOnly);
  engine::Handle<Lumo::Unit> unit;
  engine::Handle<ControlCenter> controlCenter;
};

class ControlClimbLadder : public engine::Component {
 public:
  float Speed = 70;
  engine::RaycastHit raycastHit;
  engine::Vec3 vCheck{0.0f};
  engine::Handle<engine::AudioSource> aClimbLoop;

  void MoveClimb(const engine::Vec3& v);
  void OffClimb();
  void OnFrame() override;

  Lumo::Unit* Unit();
  ControlCenter* Center();

 private:
  void OnClimb(const engine::RaycastHit& hit);
  engine::Handle<Lumo::Unit> unit;
  engine::Handle<ControlCenter> controlCenter;
};

}  // namespace Lumo

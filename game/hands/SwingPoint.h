// A point the player swings past on a hand: carried in a straight line beyond it until the way
// is done or the body touches ground.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/hands/HandInteractive.h"

namespace Lumo {

class Unit;

class SwingPoint : public HandInteractive {
 public:
  static constexpr float Reach = 2.2f;
  static constexpr float GroundProbe = 0.2f;
  /// World units per second along the swing.
  float SwingSpeed = 10;

  /// Where a swing from `from` at a hand hit `hit` ends: past the point, `Reach` times the
  /// level distance along the direction halfway between straight at it and level towards it.
  static engine::Vec3 SwingEnd(const engine::Vec3& from, const engine::Vec3& hit);

  void OnInteractive(ControlHand& c) override;
  bool IsBusy() const override { return swinging; }
  /// A swing cut off by the point going away still gives the player back control.
  void OnDeactivate() override;

 private:
  engine::Routine Swing(engine::Handle<Lumo::Unit> unit, engine::Vec3 from, engine::Vec3 to);
  void Finish(Lumo::Unit* unit);
  bool swinging = false;
  engine::Handle<Lumo::Unit> rider;
};

}  // namespace Lumo

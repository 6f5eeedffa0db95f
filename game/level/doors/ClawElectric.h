// A powered claw: a charged hand starts its animation, which sets a crate in place and frees a stair.
#pragma once

#include "engine/core/Object.h"
#include "game/level/doors/DoorElectric.h"

namespace engine {
class Animator;
}  // namespace engine

namespace Lumo {

class IronStair;

class ClawElectric : public DoorElectric {
 public:
  /// The event of the claw's animation at which the box is in place.
  static constexpr const char* GapEvent = "DoneGap";
  engine::Handle<engine::Node> box;
  /// Shown once the claw is done: the stair can be pulled now.
  engine::Handle<engine::Node> iconHand;
  /// Where the box ends up.
  engine::Handle<engine::Node> point;
  /// Asks for the charged hand; hidden once powered.
  engine::Handle<engine::Node> iconElecHand;
  /// The stair the claw holds until it is done.
  engine::Handle<IronStair> doorCol;
  /// The claw's animation, off until powered.
  engine::Handle<engine::Animator> anim;
  bool isDone = false;

  /// A charged hand starts the claw; every hand goes home. The claw never counts as open.
  void OpenDoor() override;
  /// The box is in place: it stays at `point` and the stair is free.
  void DoneGap();
  void OnStart() override;
  void OnDestroyed() override;
};

}  // namespace Lumo

// A stair or ladder section that a hand pulls into place, once.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/hands/HandInteractive.h"

namespace Lumo {

class IronStair : public HandInteractive {
 public:
  static constexpr float SlideTime = 1;
  /// How far the stair slides, in world units.
  engine::Vec3 target{0.0f};
  /// Set once it has moved; it never moves again.
  bool isMove = false;
  /// False while something still holds the stair (a claw frees it).
  bool canMove = true;

  /// A hand on a stair that may move slides it by `target` over a second, riding the grip point;
  /// any other hand only bounces back.
  void OnInteractive(ControlHand& c) override;
  /// Lets go of the grip point, then sends the hand home.
  void DoneInteractive() override;
  bool IsBusy() const override { return slide.IsActive(); }

 private:
  engine::TweenHandle slide;
};

}  // namespace Lumo

// A door whose push button turns green as the door rises for good.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/doors/Door.h"

namespace Lumo {

class DoorPush : public Door {
 public:
  engine::Handle<engine::Node> btnGreen;
  engine::Handle<engine::Node> btnRed;
  /// How far the door rises.
  float valueMove = 3;

  /// The button turns green and the door rises for good.
  void OpenDoor() override;

 private:
  engine::TweenHandle rise;
};

}  // namespace Lumo

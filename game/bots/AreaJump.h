// An area a walker leaves by jumping: on arrival it hops along an arc to a point of JumpTarget.
#pragma once

#include "engine/core/Object.h"
#include "game/bots/Area.h"

namespace Lumo {

class AreaJump : public Area {
 public:
  // Scene fields.
  engine::Handle<Area> JumpTarget;
  /// The arc's height above the straight line.
  float JumpHeight = 3;
  /// Seconds in the air.
  float JumpTime = 1;
};

}  // namespace Lumo

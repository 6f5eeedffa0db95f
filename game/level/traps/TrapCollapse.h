// A block that drops to a height and rises again, for ever, from 1 s after the start. It only
// moves; what it does to the player is the scene's (a kill volume on it, a solid face).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/traps/TrapTiming.h"

namespace Lumo {

/// The timing fields are the component's own (targetValue: its local y when dropped).
class TrapCollapse : public engine::Component, public TrapTiming {
 public:
  /// The resting local position, taken when it starts.
  engine::Vec3 localPos{0.0f};
  engine::TweenHandle s;

  void OnStart() override;
  /// Builds and starts the loop (called by name 1 s after the start).
  void Attack();
};

/// A saw blade's place in the level: it has no behaviour of its own.
class TrapSaw : public engine::Component {};

}  // namespace Lumo

// The shared part of the two-armed traps (boxing arms, spike rows): their timings, their two moving
// parts and the kill on contact. Each trap builds its own loop of strokes 1 s after it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/traps/TrapTiming.h"

namespace Lumo {

/// The timing fields are the component's own (targetValue: a part's local z when extended).
class TrapStrokes : public engine::Component, public TrapTiming {
 public:
  engine::Handle<engine::Node> leftPart;
  engine::Handle<engine::Node> rightPart;
  /// Resting local positions, taken when the trap starts.
  engine::Vec3 lLocalPos{0.0f};
  engine::Vec3 rLocalPos{0.0f};
  /// The running loop.
  engine::TweenHandle s;

  void OnStart() override;
  void OnContactBegin(const engine::Collision& contact) override;

  /// Builds and starts the loop (called by name 1 s after the start).
  virtual void Attack() = 0;

 protected:
  /// `part` to `to` (local) in `duration` seconds with the strokes' quadratic ease-in-out.
  static engine::TweenHandle Stroke(engine::Node& part, const engine::Vec3& to, float duration);
  /// `at` with its local z replaced by `z`.
  static engine::Vec3 WithZ(engine::Vec3 at, float z) { return {at.x, at.y, z}; }
};

/// Kills what the collision touched when it is the player (tag "Player"): its hit component's
/// SetDead, which a running shield ignores; the strike sounds either way.
void KillPlayerTouched(const engine::Collision& contact);

}  // namespace Lumo

// SwingPoint: the swing past the point.
#include "game/hands/SwingPoint.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/util/Ez.h"
#include "game/hands/ControlHand.h"
#include "game/player/ControlCenter.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitSignal.h"

namespace Lumo {

namespace {
// Carries the player from where it stands towards an end point worked out from what the hand hit,
// with the control type at DOING meanwhile. OnInteractive starts the Swing routine, which moves
// the unit step by step until the time is up or its middle comes near the ground. Finish then
// clears `swinging`, sets RUN and sends the hand home; OnDeactivate calls it too if a swing is cut
// short.
constexpr const char* kSwing = "swing";

/// The middle of the unit's hit box, else its body node.
engine::Vec3 BodyCentre(Lumo::Unit& u) {
  if (engine::CapsuleCollider* box = u.UnitHitBox.Get()) return box->GetNode().TransformPoint(box->center);
  return u.Body()->Position();
}
}  // namespace

// The direction is midway between the straight line to the hit and its level part, and the length
// is the level distance times Reach. From (0, 0, 0) to a hit at (3, 4, 0) the level distance is 3
// and the direction about (0.89, 0.45, 0), so the end is about (2.68, 1.34, 0) times Reach.
engine::Vec3 SwingPoint::SwingEnd(const engine::Vec3& from, const engine::Vec3& hit) {
  const engine::Vec3 toHit = hit - from;
  const engine::Vec3 level(toHit.x, 0.0f, toHit.z);
  const float h = glm::length(level);
  const engine::Vec3 d = Normalised(Normalised(toHit) + Normalised(level));
  return from + d * h * Reach;
}

void SwingPoint::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  ControlCenter* center = c.Center();
  Lumo::Unit* u = c.Unit();
  // A dead player does not swing; nor does one without a body to carry.
  if (center == nullptr || u == nullptr || center->GetControlType() == ControlType::DEAD) {
    DoneInteractive();
    return;
  }
  center->SetControlType(ControlType::DOING);
  const engine::Vec3 from = u->GetNode().Position();
  const engine::Vec3 to = SwingEnd(from, c.HitPos);
  if (!(glm::length(to - from) > 1e-5f)) {
    // Straight below the point there is no way to swing: it ends where it began.
    Finish(u);
    return;
  }
  swinging = true;
  rider = u;
  StopRoutine(kSwing);
  StartRoutine(Swing(u, from, to), kSwing);
}

engine::Routine SwingPoint::Swing(engine::Handle<Lumo::Unit> unit, engine::Vec3 from, engine::Vec3 to) {
  const float seconds = glm::length(to - from) / std::max(SwingSpeed, 1e-6f);
  engine::LayerMask ground = engine::LayerMask::FromNames({"Ground"});
  float t = 0;
  while (t < seconds) {
    co_await engine::NextStep();
    Lumo::Unit* u = unit.Get();
    // The unit is gone, so there is no control type to restore, but the hand must still be sent
    // home.
    if (u == nullptr) {
      swinging = false;
      DoneInteractive();
      co_return;
    }
    engine::QueryFilter filter;
    filter.mask = ground;
    filter.skipBody = u->Rigidbody();
    // Tested before the move, so a unit that starts within GroundProbe of the ground ends its
    // swing without being moved.
    if (GetWorld().GetSystem<engine::PhysicsWorld>().CheckSphere(BodyCentre(*u), GroundProbe, filter)) {
      Finish(u);
      co_return;
    }
    t += Ez::FixedTimeMod();
    // The cap keeps the last step from overshooting: with t at 1.01 of 1.0 seconds the unit lands
    // exactly on `to`.
    const engine::Vec3 p = from + (to - from) * std::min(t / seconds, 1.0f);
    if (engine::Rigidbody* body = u->Rigidbody()) {
      body->MovePosition(p);
    } else {
      u->GetNode().SetPosition(p);
    }
  }
  if (Lumo::Unit* u = unit.Get()) {
    u->GetNode().SetPosition(to);
    Finish(u);
  }
}

void SwingPoint::OnDeactivate() {
  // Without the flag, switching off an idle point would set its last rider to RUN.
  if (swinging) Finish(rider.Get());
}

void SwingPoint::Finish(Lumo::Unit* unit) {
  swinging = false;
  if (ControlCenter* center = unit != nullptr ? unit->GetComponent<ControlCenter>() : nullptr) {
    center->SetControlType(ControlType::RUN);
  }
  DoneInteractive();
}

}  // namespace Lumo

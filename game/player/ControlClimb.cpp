// Ledge and ladder climbing.
#include "game/player/ControlClimb.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/player/ControlCenter.h"
#include "game/player/ControlGravity.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// Looks each frame for a ledge or a ladder at the player's face and takes over the movement while
// climbing. ControlClimb finds a top with its rays, switches the mode to CLIMB and lifts the unit
// with a routine; ClimbUp then pulls it onto the ledge and OffClimb gives control back.
// ControlClimbLadder snaps the unit to the surface and is then driven through MoveClimb by
// ControlCenter, until its probe misses, the ground is near on the way down, or the player jumps.
constexpr float kLiftTime = 5.0f / 9.0f;
constexpr float kPullTime = 0.4f;
// Lift and pull-up share this routine name, so stopping it ends whichever of the two is running.
constexpr const char* kPull = "climb-move";
constexpr float kLadderBack = 0.05f;

engine::Animator* AnimOf(Lumo::Unit* u) {
  UnitAnimation* a = u != nullptr ? u->UnitAnim() : nullptr;
  return a != nullptr ? a->Anim() : nullptr;
}

/// The climbers probe the world, never the player's own shapes.
engine::QueryFilter Filter(engine::LayerMask mask, Lumo::Unit* u) {
  engine::QueryFilter f;
  f.mask = mask;
  if (u != nullptr) f.skipBody = u->Rigidbody();
  return f;
}

// CLIMB_LADDER is let through so that the ladder probe can notice the end of the ladder. With the
// stick at rest nothing is probed, so a unit on a ladder stays on it.
bool CanProbe(ControlCenter* c) {
  if (c == nullptr || IsZero(c->vInput)) return false;
  const ControlType t = c->GetControlType();
  if (t != ControlType::RUN && t != ControlType::CLIMB_LADDER) return false;
  ControlGravity* g = c->ControlGravity();
  return g == nullptr || !g->isFlying;
}
}  // namespace

Lumo::Unit* ControlClimb::Unit() {
  if (unit.Get() == nullptr) unit = GetComponent<Lumo::Unit>();
  return unit.Get();
}

ControlCenter* ControlClimb::Center() {
  if (controlCenter.Get() == nullptr) controlCenter = GetComponent<ControlCenter>();
  return controlCenter.Get();
}

void ControlClimb::OnFrame() {
  ControlCenter* c = Center();
  Lumo::Unit* u = Unit();
  if (!CanProbe(c) || u == nullptr || u->nFace.Get() == nullptr) return;
  ControlGravity* g = c->ControlGravity();
  // A ledge is grabbed only from the air, so walking against a low step starts nothing.
  if (g != nullptr && g->OnGround()) return;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  const engine::QueryFilter filter = Filter(c->LayerGround, u);
  const engine::Vec3 face = u->nFace->Position();
  engine::RaycastHit up;
  // A ceiling within range lowers the start of the downward ray to the point hit, so that ray does
  // not begin above it.
  const engine::Vec3 top = physics.Raycast(face, engine::kUp, range, up, filter) ? up.point : face + engine::kUp * range;
  engine::Vec3 forward = face - Position();
  forward.y = 0;
  forward = IsZero(forward) ? engine::Vec3(0.0f) : glm::normalize(forward);
  engine::RaycastHit ledge;
  // With range 0.05 and the face at height 1.5 under open sky, the ray runs from 1.55 down to 1.5,
  // 0.2 ahead of the face. Only a top inside that band is taken.
  if (!physics.Raycast(top + forward * 0.2f, -engine::kUp, range, ledge, filter)) return;
  // A sphere of radius 0.3 resting on the ledge point has to be free, or there is no room for the
  // unit up there.
  if (physics.CheckSphere(ledge.point + engine::kUp * 0.3f, 0.3f, filter)) return;
  raycastHit = ledge;
  OnClimb(ledge);
}

// Interpolates in a straight line from where the node is when the routine starts: 0.1 into a move
// of 0.4 gives k = 0.25. The clamp to 1 keeps a long last step from going past the target. With
// verticalOnly, x and z are read afresh each time, so only the height is driven.
engine::Routine ControlClimb::MoveTo(engine::Vec3 target, float seconds, bool verticalOnly) {
  const engine::Vec3 start = GetNode().Position();
  float t = 0;
  Lumo::Unit* u = Unit();
  while (t < seconds) {
    co_await engine::NextStep();
    t += Ez::FixedTimeMod();
    const float k = std::min(t / seconds, 1.0f);
    engine::Vec3 p = start + (target - start) * k;
    if (verticalOnly) p = {GetNode().Position().x, p.y, GetNode().Position().z};
    if (engine::Rigidbody* body = u != nullptr ? u->Rigidbody() : nullptr) {
      body->MovePosition(p);
    } else {
      GetNode().SetPosition(p);
    }
  }
  engine::Vec3 end = target;
  if (verticalOnly) end = {GetNode().Position().x, target.y, GetNode().Position().z};
  // Puts the node exactly on the end point, whatever the body made of the last MovePosition.
  GetNode().SetPosition(end);
}

void ControlClimb::OnClimb(const engine::RaycastHit& hit) {
  Lumo::Unit* u = Unit();
  if (engine::Animator* a = AnimOf(u)) {
    a->CrossFadeInFixedTime("Climb", 0.1f);
    a->SetBool("IsClimbLadder", false);
  }
  // Kept for ClimbUp: the lift only brings the unit to this height, and the pull-up then goes to
  // the point itself.
  climbPoint = hit.point;
  StopRoutine(kPull);
  StartRoutine(MoveTo(climbPoint, kLiftTime, true), kPull);
  // This also stops the probing, since CanProbe refuses CLIMB; otherwise the next frame could
  // start the climb again.
  if (ControlCenter* c = Center()) c->SetControlType(ControlType::CLIMB);
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aClimb.empty()) ManagerSound::PlaySound(s->aClimb);
}

void ControlClimb::ClimbUp() {
  // Ends a lift still running, so that two routines do not move the unit at once; the pull starts
  // from wherever it is now.
  StopRoutine(kPull);
  StartRoutine(MoveTo(climbPoint, kPullTime, false), kPull);
}

void ControlClimb::OffClimb() {
  StopRoutine(kPull);
  // Has no effect after a death, because SetControlType does not leave DEAD.
  if (ControlCenter* c = Center()) c->SetControlType(ControlType::RUN);
}

// Ladders.

Lumo::Unit* ControlClimbLadder::Unit() {
  if (unit.Get() == nullptr) unit = GetComponent<Lumo::Unit>();
  return unit.Get();
}

ControlCenter* ControlClimbLadder::Center() {
  if (controlCenter.Get() == nullptr) controlCenter = GetComponent<ControlCenter>();
  return controlCenter.Get();
}

void ControlClimbLadder::OnFrame() {
  ControlCenter* c = Center();
  Lumo::Unit* u = Unit();
  if (!CanProbe(c) || u == nullptr || u->nFace.Get() == nullptr) return;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  const engine::Vec3 face = u->nFace->Position();
  vCheck = face - Position();
  vCheck.y = 0;
  // Stick down only looks for ground up to 0.5 below the origin and ends the climb there; it
  // neither starts a climb nor checks the ladder.
  if (c->vInput.y < 0) {
    engine::RaycastHit ground;
    if (physics.Raycast(Position(), -engine::kUp, 0.5f, ground, Filter(c->LayerGround, u))) OffClimb();
    return;
  }
  if (IsZero(vCheck)) return;
  engine::RaycastHit hit;
  // From a little behind the face: pressed against the ladder, the face may sit just inside it.
  const engine::Vec3 dir = glm::normalize(vCheck);
  // The ray is longer by the same 0.05 that it starts further back, so it still reaches 0.2 beyond
  // the face.
  if (physics.Raycast(face - dir * kLadderBack, dir, 0.2f + kLadderBack, hit, Filter(c->LayerLadder, u))) {
    raycastHit = hit;
    OnClimb(hit);
  } else {
    OffClimb();
  }
}

void ControlClimbLadder::OnClimb(const engine::RaycastHit& hit) {
  ControlCenter* c = Center();
  Lumo::Unit* u = Unit();
  // During a climb the probe keeps hitting; leaving here limits the turn, crossfade and snap to
  // the first hit.
  if (c == nullptr || u == nullptr || c->GetControlType() == ControlType::CLIMB_LADDER) return;
  // Turns the model against the surface normal: for (0, 0, -1) the angle is 180, plus 180 makes
  // 360, so it looks along +z into the ladder.
  u->Visual()->SetEulerAngles({0.0f, glm::degrees(std::atan2(hit.normal.x, hit.normal.z)) + 180.0f, 0.0f});
  if (engine::Animator* a = AnimOf(u)) {
    a->CrossFadeInFixedTime("Ladder_Idle", 0.1f);
    a->SetBool("IsClimbLadder", true);
  }
  c->SetControlType(ControlType::CLIMB_LADDER);
  // The mode may have been refused, as it is after a death; then neither the snap nor the loop may
  // follow.
  if (c->GetControlType() != ControlType::CLIMB_LADDER) return;
  const engine::Vec3 face = u->nFace->Position();
  // Places the face 0.02 from the hit point on its own side, then moves the whole unit by the same
  // offset.
  const engine::Vec3 snapFace = hit.point + Normalised(face - hit.point) * 0.02f;
  GetNode().SetPosition(Position() + (snapFace - face));
  if (aClimbLoop.Get() == nullptr) {
    ManagerSound* s = ManagerSound::Instance.Get();
    if (s != nullptr && !s->aLadder.empty()) {
      aClimbLoop = ManagerSound::PlaySound(s->aLadder, true);
      // Starts silent; MoveClimb turns it up while the unit moves, if sound is on.
      if (engine::AudioSource* a = aClimbLoop.Get()) a->volume = 0;
    }
  }
}

void ControlClimbLadder::MoveClimb(const engine::Vec3& v) {
  // Only the direction of the stick counts, so a slight tilt climbs as fast as a full one.
  const engine::Vec3 n = Normalised(v);
  Lumo::Unit* u = Unit();
  if (u == nullptr) return;
  if (engine::Rigidbody* body = u->Rigidbody()) {
    body->AddForce(n * Speed * 30.0f * Ez::TimeMod(), engine::ForceMode::Acceleration);
  }
  const bool moving = !IsZero(n);
  if (engine::Animator* a = AnimOf(u)) a->SetBool(UnitAnimation::HashMove(), moving);
  if (GlobalData::Sound()) {
    if (engine::AudioSource* a = aClimbLoop.Get()) a->volume = moving ? 1.0f : 0.0f;
  }
}

// Also reached in RUN whenever a probe finds no ladder, so every step has to cope with no climb
// going on.
void ControlClimbLadder::OffClimb() {
  Lumo::Unit* u = Unit();
  if (engine::Animator* a = AnimOf(u)) a->SetBool("IsClimbLadder", false);
  if (ControlCenter* c = Center(); c != nullptr && c->GetControlType() != ControlType::RUN) {
    c->SetControlType(ControlType::RUN);
  }
  if (engine::AudioSource* a = aClimbLoop.Get()) a->Stop();
  // An empty handle is what lets the next OnClimb start a new loop.
  aClimbLoop = nullptr;
}

}  // namespace Lumo

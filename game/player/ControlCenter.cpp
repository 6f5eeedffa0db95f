// ControlCenter: mode entry effects and the routing of the stick and the jump.
#include "game/player/ControlCenter.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/ControlClimb.h"
#include "game/player/ControlGravity.h"
#include "game/player/Controls.h"

namespace Lumo {

namespace {
// Holds the player's control mode and sends input where that mode wants it. SetControlType runs a
// new mode's entry effects through OnChangeControlType and then stores it; OnMove and OnJump
// branch on the stored mode and do nothing outside RUN and CLIMB_LADDER. Neighbouring components
// are looked up on first use and cached in handles. The table is indexed by the enum's value, so
// its order has to follow ControlType.
constexpr std::array<std::string_view, 5> kNames{"RUN", "CLIMB_LADDER", "CLIMB", "DOING", "DEAD"};
}  // namespace

std::string_view ControlTypeName(ControlType type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view();
}

std::optional<ControlType> ControlTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<ControlType>(i);
  }
  return std::nullopt;
}

engine::Vec3 CameraRelative(engine::World& world, const engine::Vec3& stick) {
  // The stick's y becomes world z: a push up, (0, 1, 0), gives (0, 0, 1) at yaw 0 and (1, 0, 0) at
  // yaw 90.
  const engine::Vec3 flat(stick.x, 0.0f, stick.y);
  engine::Camera* cam = engine::Camera::Main(world);
  if (cam == nullptr) return flat;
  const float yaw = glm::radians(cam->GetNode().EulerAngles().y);
  return engine::QuatFromEuler({0.0f, glm::degrees(yaw), 0.0f}) * flat;
}

template <class T>
T* ControlCenter::Sibling(engine::Handle<T>& cache) {
  // An empty handle is looked up again on each call, so a component added later is still found.
  if (cache.Get() == nullptr) cache = GetComponent<T>();
  return cache.Get();
}

Lumo::Unit* ControlCenter::Unit() { return Sibling(unit); }
Lumo::ControlGravity* ControlCenter::ControlGravity() { return Sibling(controlGravity); }
Lumo::ControlMove* ControlCenter::ControlMove() { return Sibling(controlMove); }
Lumo::ControlJump* ControlCenter::ControlJump() { return Sibling(controlJump); }
Lumo::ControlClimb* ControlCenter::ControlClimb() { return Sibling(controlClimb); }
Lumo::ControlClimbLadder* ControlCenter::ControlClimbLadder() { return Sibling(controlClimbLadder); }

void ControlCenter::OnCreate() {}
void ControlCenter::OnDestroyed() {}

ControlCenter* ControlCenter::OfPlayer(engine::World& world) {
  for (ControlCenter* c : world.FindComponents<ControlCenter>()) {
    if (c->GetNode().CompareTag("Player")) return c;
  }
  return nullptr;
}

std::string_view ControlCenter::PlayerModeName(engine::World& world) {
  ControlCenter* c = OfPlayer(world);
  return c != nullptr ? ControlTypeName(c->GetControlType()) : std::string_view();
}

void ControlCenter::SetControlType(Lumo::ControlType value) {
  if (value == controlType) return;
  // A death is final: only a new scene leaves it.
  if (controlType == Lumo::ControlType::DEAD) return;
  // The effects run while controlType still holds the old mode, so code they reach sees the mode
  // being left.
  OnChangeControlType(value);
  controlType = value;
}

void ControlCenter::OnChangeControlType(Lumo::ControlType type) {
  const auto i = static_cast<int32_t>(type);
  if (i < 0 || i > 4) return;
  Lumo::Unit* u = Unit();
  // Without a unit the effects are skipped, but SetControlType still stores the mode.
  if (u == nullptr) return;
  engine::Rigidbody* body = u->Rigidbody();
  Lumo::ControlGravity* gravity = ControlGravity();
  auto collider = [&](bool on) {
    if (engine::CapsuleCollider* c = u->UnitCollider.Get()) c->SetEnabled(on);
  };
  // Sent straight to the unit, because outside RUN the OnMove routing passes it no more signals
  // and it would go on with its last move.
  auto stop = [&] {
    SignalMove s;
    s.MoveType = MoveType::STOP;
    u->OnSignal(UnitSignal::Move, s);
  };
  // Each mode starts from rest, so run speed is not carried into a climb, nor climbing speed back
  // into a run.
  if (body != nullptr) body->SetVelocity(engine::Vec3(0.0f));
  switch (type) {
    // Undoes what the climbing modes switched off: the capsule comes back, and Reset turns gravity
    // on with the air timer at 0.
    case Lumo::ControlType::RUN:
      collider(true);
      if (gravity != nullptr) gravity->Reset();
      break;
    case Lumo::ControlType::CLIMB_LADDER:
      stop();
      if (gravity != nullptr) gravity->GravityEnable = false;
      break;
    // With the capsule off, the ledge cannot push the body away while ControlClimb carries it past
    // the edge. Entering RUN or DEAD switches it on again.
    case Lumo::ControlType::CLIMB:
      collider(false);
      stop();
      if (gravity != nullptr) gravity->GravityEnable = false;
      break;
    // Only control is taken away; collider and gravity stay as the mode before left them.
    case Lumo::ControlType::DOING:
      stop();
      break;
    case Lumo::ControlType::DEAD:
      collider(true);
      if (gravity != nullptr) gravity->Reset();
      // However the death came, the corpse has no life left to be hit out of.
      if (u->Stats != nullptr) u->Stats->SetHP(0);
      break;
  }
}

void ControlCenter::OnMove(const SignalMove& signalMove) {
  switch (controlType) {
    case Lumo::ControlType::RUN:
      if (Lumo::Unit* u = Unit()) u->OnSignal(UnitSignal::Move, signalMove);
      return;
    case Lumo::ControlType::CLIMB_LADDER:
      if (Lumo::ControlClimbLadder* ladder = ControlClimbLadder()) {
        // The ladder gets the raw stick from vInput, not the signal. A released stick is passed on
        // as zero, which lets MoveClimb end the move animation and mute its loop.
        ladder->MoveClimb(IsZero(vInput) ? vInput : CameraRelativeUp(vInput));
      }
      return;
    default:
      return;
  }
}

engine::Vec3 ControlCenter::CameraRelativeUp(const engine::Vec3& v) {
  // Up stays up; sideways turns with the camera.
  engine::Camera* cam = engine::Camera::Main(GetWorld());
  if (cam == nullptr) return v;
  // At yaw 90, (1, 0.5, 0) becomes (0, 0.5, -1): the climbing part is untouched.
  return engine::QuatFromEuler({0.0f, cam->GetNode().EulerAngles().y, 0.0f}) * v;
}

void ControlCenter::OnJump() {
  switch (controlType) {
    case Lumo::ControlType::RUN:
      if (Lumo::ControlGravity* g = ControlGravity()) g->OnJump();
      return;
    case Lumo::ControlType::CLIMB_LADDER: {
      // Has to come before the push below, since entering RUN sets the velocity to zero.
      if (Lumo::ControlClimbLadder* ladder = ControlClimbLadder()) ladder->OffClimb();
      Lumo::Unit* u = Unit();
      if (u == nullptr || u->nFace.Get() == nullptr) return;
      engine::Vec3 away = Position() - u->nFace->Position();
      away.y = 0;
      // With the face straight above the origin there is no direction to normalise, so the unit
      // just drops.
      if (IsZero(away)) return;
      if (engine::Rigidbody* body = u->Rigidbody()) {
        // VelocityChange ignores mass, so any body leaves the ladder with 5 units per second
        // added.
        body->AddForce(glm::normalize(away) * 5.0f, engine::ForceMode::VelocityChange);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace Lumo

// ControlGravity and PlayerGravity: the air timer, its pull, jumps, the jetpack; and the jump pad.
#include "game/player/ControlGravity.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include <glm/trigonometric.hpp>

#include "ads/AdPlacement.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/offers/BuffAds.h"
#include "game/player/ControlCenter.h"
#include "game/player/Controls.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

namespace {
// Runs fall, jump and jetpack from one air timer, timerOnAir. OnFrame checks the ground and counts
// the timer up while the unit is airborne and not flying; OnStep turns it into a force, upwards
// while it is negative and downwards once it is positive. PlayerGravity hooks into these steps to
// add animation, sound, buttons and the timed flight. JumpZone starts a jump with its own
// GravitySpeed and GravityTime, which the player keeps until next grounded.
constexpr engine::Vec3 kDown{0, -1, 0};
constexpr engine::Vec3 kUp{0, 1, 0};

/// The rotation that turns +z to `dir` with no roll.
engine::Quat LookRotation(const engine::Vec3& dir) {
  const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  // Negated because a positive turn about x tips +z downwards: straight up, (0, 1, 0), needs pitch
  // -90.
  const float pitch = -glm::degrees(std::atan2(dir.y, flat));
  return engine::QuatFromEuler({pitch, yaw, 0.0f});
}

engine::Animator* AnimOf(Lumo::Unit* u) {
  UnitAnimation* a = u != nullptr ? u->UnitAnim() : nullptr;
  return a != nullptr ? a->Anim() : nullptr;
}
}  // namespace

Lumo::Unit* ControlGravity::Unit() {
  if (unit.Get() == nullptr) unit = GetComponent<Lumo::Unit>();
  return unit.Get();
}

ControlCenter* ControlGravity::Center() {
  if (controlCenter.Get() == nullptr) controlCenter = GetComponent<ControlCenter>();
  return controlCenter.Get();
}

void ControlGravity::OnCreate() {}

// Leaves the flight flags alone, so the change from DOING to RUN after take-off, which calls this
// through ControlCenter, does not end the flight.
void ControlGravity::Reset() {
  GravityEnable = true;
  SetOnGround(true);
  timerOnAir = 0;
  vGravity = engine::Vec3(0.0f);
}

void ControlGravity::OnFrame() {
  BeforeGroundCheck();
  // A negative timer means the unit is rising from a jump. Its check sphere may still touch the
  // ground then, and a check would cancel the jump in its first frames.
  if (timerOnAir >= 0) {
    engine::QueryFilter filter;
    filter.mask = LayerGround;
    if (Lumo::Unit* u = Unit()) filter.skipBody = u->Rigidbody();
    SetOnGround(GetWorld().GetSystem<engine::PhysicsWorld>().CheckSphere(Position(), CheckRadius, filter));
  }
  if (OnGround()) {
    timerOnAir = 0;
    OnGrounded();
  } else {
    OnAirborne();
    // OnFly sets the timer to 0 and it is held there during the flight, so OnStep adds no fall.
    if (!isFlying) timerOnAir += Ez::TimeMod();
  }
}

void ControlGravity::OnStep() {
  Lumo::Unit* u = Unit();
  engine::Rigidbody* body = u != nullptr ? u->Rigidbody() : GetComponent<engine::Rigidbody>();
  if (body == nullptr) return;
  // The fly-down pull has constant strength and depends on neither the timer nor GravityEnable.
  if (IsFlyingDown) {
    body->AddForce(kDown * GravitySpeed * 30.0f * Ez::FixedTimeMod(), engine::ForceMode::Acceleration);
  } else if (GravityEnable && timerOnAir != 0) {
    // The force grows with the timer. For a GravityTime of 1, a jump starts at -0.5, a factor of
    // -1 and so a full push up; at 0 there is none, and at 0.5 the factor is 1, a full pull down.
    vGravity = kDown * (timerOnAir / (GravityTime * 0.5f)) * GravitySpeed * 30.0f * Ez::FixedTimeMod();
    body->AddForce(vGravity, engine::ForceMode::Acceleration);
  }
  AfterStep();
}

float ControlGravity::FlyLift() { return GravitySpeed; }

void ControlGravity::OnJump() {
  // In flight the same button lifts: each call adds a push scaled by Ez::TimeMod, and the jump
  // below is not reached.
  if (isFlying) {
    Lumo::Unit* u = Unit();
    if (engine::Rigidbody* body = u != nullptr ? u->Rigidbody() : nullptr) {
      body->AddForce(kUp * FlyLift() * 30.0f * Ez::TimeMod(), engine::ForceMode::Acceleration);
    }
    return;
  }
  if (!OnGround()) return;
  SetOnGround(false);
  // Starting below zero both makes OnStep push upwards and holds off the ground check until the
  // timer has counted back to 0.
  timerOnAir = -GravityTime * 0.5f;
}

void ControlGravity::OnLand() {
  isFlying = false;
  IsFlyingDown = false;
}

// A time of 0 clears isFlying without calling OnLand, a positive time sets a timer that calls
// OnLand, and a negative time flies with no end set here.
void ControlGravity::OnFly(float time) {
  Lumo::Unit* u = Unit();
  if (u != nullptr && !u->IsActive()) return;
  if (time == 0) {
    isFlying = false;
    return;
  }
  timerOnAir = 0;
  if (engine::Rigidbody* body = u != nullptr ? u->Rigidbody() : nullptr) body->SetVelocity(engine::Vec3(0.0f));
  isFlying = true;
  IsFlyingDown = false;
  if (time > 0) {
    engine::Handle<ControlGravity> self(this);
    managerTimer.Set("FLY", time, [self] {
      if (ControlGravity* g = self.Get()) g->OnLand();
    });
  }
}

// The player's gravity.

void PlayerGravity::OnCreate() {
  ControlGravity::OnCreate();
  ManagerEvent::RegEvent(EventCMD::EVENT_JET_PACK, EventCallback::Of(this, &PlayerGravity::OnJetPackEvent));
}

void PlayerGravity::OnJetPackEvent() { OnFly(15); }

// Names the same object and method as OnCreate so that the registration is matched; one left
// behind would call into a destroyed component.
void PlayerGravity::OnDestroyed() { ManagerEvent::RemoveEvent(EventCMD::EVENT_JET_PACK, EventCallback::Of(this, &PlayerGravity::OnJetPackEvent)); }

void PlayerGravity::OnStart() {
  if (imgFlyActive.Get() == nullptr) imgFlyActive = SceneImage(GetWorld(), "imgFlyActive");
  if (imgFlyFill.Get() == nullptr) imgFlyFill = SceneImage(GetWorld(), "imgFlyFill");
  // JumpZone overwrites GravitySpeed and GravityTime, so the normal values are kept here for
  // OnGrounded to restore.
  cJumpSpeed = GravitySpeed;
  cJumpTime = GravityTime;
  BindButtons();
}

void PlayerGravity::BindButtons() {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  engine::Handle<PlayerGravity> self(this);
  if (EasyTouch* down = lc != nullptr ? lc->BtnOption1.Get() : nullptr) {
    down->OnEventTouch = [self](const engine::Vec3&) {
      if (PlayerGravity* g = self.Get()) g->IsFlyingDown = true;
    };
    down->OnEventRelease = [self](const engine::Vec3&) {
      if (PlayerGravity* g = self.Get()) g->IsFlyingDown = false;
    };
    // Hidden until a flight begins; AfterStep then shows it for as long as isFlying holds.
    down->GetNode().SetActive(false);
  } else {
    WarnMissingWidget("BtnOption1", "the player's gravity");
  }
  if (EasyButton* fly = lc != nullptr ? lc->BtnFly.Get() : nullptr) {
    fly->act = [self] {
      if (PlayerGravity* g = self.Get()) g->BtnFly_OnClick();
    };
  } else {
    WarnMissingWidget("BtnFly", "the player's gravity");
  }
}

// OnFrame sets the same value again and again, so the animator is told only when it changes.
void PlayerGravity::SetOnGround(bool value) {
  const bool changed = value != onGround;
  onGround = value;
  if (changed) {
    if (engine::Animator* a = AnimOf(Unit())) a->SetBool("OnGround", value);
  }
}

// Expects vGravity.y, which is negative in a fall: -80 gives 0, -100 gives 1 and -130 gives 2.
int PlayerGravity::HardDropLevel(float gravityY) {
  if (gravityY < -120) return 2;
  if (gravityY < -80) return 1;
  return 0;
}

void PlayerGravity::BeforeGroundCheck() {
  ControlCenter* c = Center();
  Lumo::Unit* u = Unit();
  if (c == nullptr || u == nullptr) return;
  // At rest or in another mode the last heading stays, so the turn in flight and the facing in
  // OnLand still have a direction to use.
  if (!IsZero(c->vInput) && c->GetControlType() == ControlType::RUN) {
    const engine::Vec3 d = CameraRelative(GetWorld(), c->vInput);
    direction.x = d.x;
    direction.z = d.z;
  }
  const engine::Rigidbody* body = u->Rigidbody();
  const float vy = body != nullptr ? body->Velocity().y : 0.0f;
  // Sets the tilt of the flight: up when rising or with the stick released, down when falling.
  // With the stick pushed and a vertical speed from -1 to 1 the last value stays, so the model
  // does not flip around zero.
  if (vy > 1 || IsZero(c->vInput)) {
    direction.y = 1;
  } else if (vy < -1) {
    direction.y = -1;
  }
}

// Ends a jump pad's boost. It runs only once the ground is found again, so the pad's values last
// for the whole jump.
void PlayerGravity::OnGrounded() {
  GravitySpeed = cJumpSpeed;
  GravityTime = cJumpTime;
}

// Compares with isFlying on each step instead of waiting for OnLand, so the jetpack nodes and the
// down button also go off when OnFly(0) ends the flight.
void PlayerGravity::AfterStep() {
  for (engine::Node* n : {shoesJetpack.Get(), fxJetpackL.Get(), fxJetpackR.Get()}) {
    if (n != nullptr && n->ActiveSelf() != isFlying) n->SetActive(isFlying);
  }
  if (LogicControl* lc = LogicControl::Instance(GetWorld())) {
    if (EasyTouch* down = lc->BtnOption1.Get(); down != nullptr && down->GetNode().ActiveSelf() != isFlying) {
      down->GetNode().SetActive(isFlying);
    }
  }
  // Once the unit is grounded OnStep no longer updates vGravity, so the level of the last fall
  // stays on the animator until the next time in the air or a Reset.
  if (engine::Animator* a = AnimOf(Unit())) a->SetInt("HardDrop", HardDropLevel(vGravity.y));
}

float PlayerGravity::FlyLift() {
  Lumo::Unit* u = Unit();
  return u != nullptr && u->Stats != nullptr ? u->Stats->Speed() : GravitySpeed;
}

void PlayerGravity::OnJump() {
  // Read before the base call, which clears the grounded state; afterwards a real jump could not
  // be told from a press in the air.
  const bool jumps = !isFlying && OnGround();
  ControlGravity::OnJump();
  if (!jumps) return;
  if (engine::Animator* a = AnimOf(Unit())) a->CrossFadeInFixedTime("Jump", 0.1f);
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aJump.empty()) ManagerSound::PlaySound(s->aJump);
}

void PlayerGravity::SetIcon(const std::string& sprite) {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  EasyTouch* main = lc != nullptr ? lc->BtnMain.Get() : nullptr;
  engine::Image* icon = main != nullptr ? main->ImgIcon.Get() : nullptr;
  if (icon == nullptr || sprite.empty()) return;
  icon->SetSprite(sprite);
  icon->SetNativeSize();
}

// Starts the flight without calling the base version, because its "FLY" timer also needs a tick
// that drains the fill image and turns the model. The order matters for the mode: DOING blocks
// stick and jump during take-off, and the "PRE_FLY" timer returns to RUN after 0.6 seconds.
void PlayerGravity::OnFly(float time) {
  Lumo::Unit* u = Unit();
  if (u == nullptr || !u->IsActive()) return;
  if (time == 0) {
    isFlying = false;
    return;
  }
  timerOnAir = 0;
  if (engine::Rigidbody* body = u->Rigidbody()) body->SetVelocity(engine::Vec3(0.0f));
  isFlying = true;
  IsFlyingDown = false;
  engine::Handle<PlayerGravity> self(this);
  if (time > 0) {
    if (u->Stats != nullptr) u->Stats->mSpeed.SetValue("FLY", 1, time, true);
    managerTimer.Set(
        "FLY", time,
        [self] {
          if (PlayerGravity* g = self.Get()) g->OnLand();
        },
        [self](float remaining, float total) {
          PlayerGravity* g = self.Get();
          if (g == nullptr) return;
          // With 3 of 15 seconds left the image is filled to 0.2.
          if (engine::Image* fill = g->imgFlyFill.Get()) fill->SetFillAmount(total > 0 ? remaining / total : 0);
          Lumo::Unit* me = g->Unit();
          engine::Node* anim = me != nullptr && me->UnitAnim() != nullptr ? &me->UnitAnim()->GetNode() : nullptr;
          if (anim != nullptr && anim->Parent() != nullptr) {
            engine::Node* pivot = anim->Parent();
            const engine::Vec3 dir = g->direction;
            // A direction close to zero has no heading to turn to, so the pivot keeps its
            // rotation.
            if (dir.x * dir.x + dir.y * dir.y + dir.z * dir.z > 1e-6f) {
              const float t = static_cast<float>(g->GetWorld().Time().deltaTime) * 10.0f;
              const engine::Quat look = LookRotation(dir);
              // Each tick covers part of the angle still left, 0.2 of it for a frame of 0.02
              // seconds; the cap at 1 keeps a long frame from turning too far.
              pivot->SetRotation(glm::slerp(pivot->Rotation(), look, std::min(t, 1.0f)));
            }
          }
        },
        0);
  }
  // The lean is local to the model while the tick turns its parent, so the two do not overwrite
  // each other.
  if (u->UnitAnim() != nullptr) u->UnitAnim()->GetNode().SetLocalEulerAngles({45, 0, 0});
  if (engine::Image* on = imgFlyActive.Get()) on->GetNode().SetActive(true);
  if (ControlCenter* c = Center()) c->SetControlType(ControlType::DOING);
  managerTimer.Set(
      "PRE_FLY", 0.6,
      [self] {
        PlayerGravity* g = self.Get();
        if (g == nullptr) return;
        // If something else changed the mode during take-off, that mode is kept.
        if (ControlCenter* c = g->Center(); c != nullptr && c->GetControlType() == ControlType::DOING) {
          c->SetControlType(ControlType::RUN);
        }
      },
      [self](float, float) {
        PlayerGravity* g = self.Get();
        Lumo::Unit* me = g != nullptr ? g->Unit() : nullptr;
        engine::Rigidbody* body = me != nullptr ? me->Rigidbody() : nullptr;
        if (body == nullptr) return;
        const float dt = static_cast<float>(g->GetWorld().Time().unscaledDeltaTime);
        body->AddForce(kUp * 1200.0f * dt, engine::ForceMode::Acceleration);
      },
      0);
  managerTimer.Set("SOUND_FLY", 0.28, [self] {
    PlayerGravity* g = self.Get();
    ManagerSound* s = ManagerSound::Instance.Get();
    if (g == nullptr || s == nullptr) return;
    // A new flight can begin before the last sound has ended. The old source has to be stopped
    // before its handle is overwritten, or nothing here could reach it again.
    if (engine::AudioSource* old = g->aJetpackLoop.Get()) old->Stop();
    g->aJetpackLoop = s->aJetpackLoop.empty() ? nullptr : ManagerSound::PlaySound(s->aJetpackLoop, true);
  });
  if (engine::Animator* a = AnimOf(u)) {
    a->SetBool("IsFly", true);
    a->SetBool("IsClimbLadder", false);
  }
  SetIcon(sprFlyUp);
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aJetpackStart.empty()) ManagerSound::PlaySound(s->aJetpackStart);
}

void PlayerGravity::OnLand() {
  ControlGravity::OnLand();
  Lumo::Unit* u = Unit();
  if (u != nullptr && u->UnitAnim() != nullptr) {
    engine::Node& anim = u->UnitAnim()->GetNode();
    anim.SetLocalEulerAngles(engine::Vec3(0.0f));
    // Undoes the heading the tick gave the pivot, as the line before undoes the lean.
    if (anim.Parent() != nullptr) anim.Parent()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  // With the pivot straight again, the model's own yaw takes over the heading, without tilt:
  // direction (1, 1, 0) gives 90 degrees.
  if (u != nullptr) u->Visual()->SetEulerAngles({0.0f, glm::degrees(std::atan2(direction.x, direction.z)), 0.0f});
  if (engine::Image* on = imgFlyActive.Get()) on->GetNode().SetActive(false);
  if (engine::Animator* a = AnimOf(u)) a->SetBool("IsFly", false);
  SetIcon(sprJump);
  if (engine::AudioSource* loop = aJetpackLoop.Get()) loop->Stop();
  ManagerSound* s = ManagerSound::Instance.Get();
  // The handle now holds the end sound, so a flight begun soon after stops it before starting its
  // own loop.
  aJetpackLoop = s != nullptr && !s->aJetpackEnd.empty() ? ManagerSound::PlaySound(s->aJetpackEnd) : nullptr;
}

void PlayerGravity::BtnFly_OnClick() {
  Lumo::Unit* u = Unit();
  // Nothing is spent on a player who cannot take off.
  if (u == nullptr || !u->IsActive()) return;
  ControlCenter* c = Center();
  if (c != nullptr && c->GetControlType() == ControlType::DEAD) return;
  // The first flight is free: it starts at once and sets the flag, and from then on each press
  // asks for an ad and flies only through its callback.
  if (GlobalData::FirstShoes()) {
    AskBuffAdFor(*this, AdPlacement::FlyNormal, AdWhere::ButtonJetpack, [](PlayerGravity& g) { g.OnFly(15); });
    return;
  }
  OnFly(15);
  GlobalData::SetFirstShoes(true);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_FIRST_USE_ITEM);
}

void JumpZone::OnTriggerBegin(engine::Collider& other) {
  engine::Node* parent = other.GetNode().Parent();
  if (parent == nullptr || !parent->CompareTag("Player")) return;
  PlayerGravity* g = parent->GetComponent<PlayerGravity>();
  if (g == nullptr) return;
  // OnJump ignores a unit in the air, so the player is marked grounded first; the pad then also
  // works for one falling onto it.
  g->SetOnGround(true);
  g->GravitySpeed = GravitySpeed;
  // Has to be set before OnJump, which takes the timer's start from it: 0.8 gives -0.4.
  g->GravityTime = GravityTime;
  g->OnJump();
}

}  // namespace Lumo

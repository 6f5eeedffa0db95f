// A unit's own vertical motion: a ground check by sphere, an air timer that grows off the ground
// and a pull proportional to it; a jump sets the timer negative so the same pull first lifts.
// PlayerGravity adds the player's jump animation and sound, the jetpack flight and its button.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Image.h"
#include "framework/timer/ManagerTimer.h"
#include "game/unit/UnitSeams.h"

namespace engine {
class AudioSource;
}

namespace Lumo {

class ControlCenter;
class Unit;

class ControlGravity : public engine::Component, public FlightSeam {
 public:
  bool GravityEnable = true;
  float GravitySpeed = 100;
  /// Twice the up phase of a jump, seconds.
  float GravityTime = 1;
  engine::LayerMask LayerGround;
  float CheckRadius = 0.1f;
  bool isFlying = false;
  bool IsFlyingDown = false;
  float timerOnAir = 0;
  engine::Vec3 vGravity{0.0f};

  bool IsFlying() const override { return isFlying; }

  virtual bool OnGround() const { return onGround; }
  virtual void SetOnGround(bool value) { onGround = value; }
  virtual void Reset();
  virtual void OnJump();
  virtual void OnFly(float time);

  void OnCreate() override;
  void OnFrame() override;
  void OnStep() override;

  Lumo::Unit* Unit();
  Lumo::ControlCenter* Center();
  ManagerTimer& Timers() { return managerTimer; }

 protected:
  virtual void BeforeGroundCheck() {}
  virtual void OnGrounded() {}
  virtual void OnAirborne() {}
  virtual void AfterStep() {}
  /// The upward push of a held jump while flying: GravitySpeed here, the speed stat for the player.
  virtual float FlyLift();
  virtual void OnLand();

  bool onGround = false;
  ManagerTimer managerTimer{false};
  engine::Handle<Lumo::Unit> unit;
  engine::Handle<Lumo::ControlCenter> controlCenter;
};

class PlayerGravity : public ControlGravity {
 public:
  std::string sprJump;
  std::string sprFlyUp;
  engine::Handle<engine::Image> imgFlyActive;
  engine::Handle<engine::Image> imgFlyFill;
  engine::Handle<engine::Node> shoesJetpack;
  engine::Handle<engine::Node> fxJetpackL;
  engine::Handle<engine::Node> fxJetpackR;
  float cJumpSpeed = 100;
  float cJumpTime = 1;
  engine::Vec3 direction{0, 0, 1};
  engine::Handle<engine::AudioSource> aJetpackLoop;

  void SetOnGround(bool value) override;
  void OnJump() override;
  void OnFly(float time) override;
  /// The jetpack button: the first use is free, each later one costs a rewarded ad.
  void BtnFly_OnClick();
  /// "HardDrop" for a gravity value: 2 below −120, 1 below −80, else 0.
  static int HardDropLevel(float gravityY);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;
  void OnJetPackEvent();

 protected:
  void BeforeGroundCheck() override;
  void OnGrounded() override;
  void AfterStep() override;
  float FlyLift() override;
  void OnLand() override;

 private:
  void BindButtons();
  void SetIcon(const std::string& sprite);
  bool bound = false;
};

/// A jump pad: the player entering it jumps with the pad's strength and time.
class JumpZone : public engine::Component {
 public:
  float GravitySpeed = 200;
  float GravityTime = 2;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace Lumo

// The doors a hand opens beyond the plain one: the push door that rises, the scan door whose
// scanner holds the hand for a while, and the powered ones that only a charged hand opens (the
// electric door that closes again, the one with a guard, the claw that frees a stair).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/doors/Door.h"
#include "game/level/doors/Panels.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

namespace Lumo {

class IronStair;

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

class DoorScan : public Door {
 public:
  static constexpr const char* DOING = "DOING";
  static constexpr const char* CLOSE = "CLOSE";
  static constexpr float GlowTime = 5;
  engine::Handle<engine::Node> nDoor2;
  float valueMove = 1;
  /// The scanner's look; its "_Scan" runs from 1 to 0 during the scan.
  engine::Handle<engine::Material> matScan;

  /// The scan holds the hand for `timeOpen` seconds, then the panels slide apart for good.
  void OpenDoor() override;
  void OnStart() override;

 private:
  Panels panels;
};

class DoorElectric : public Door {
 public:
  static constexpr const char* DOING = "DOING";
  engine::Handle<engine::Node> nDoor2;
  float valueMove = 1;
  /// Seconds the door stays open.
  float closeTime = 3;
  /// The panels' closed positions, taken when the door starts.
  engine::Vec3 oldPosDoor1{0.0f};
  engine::Vec3 oldPosDoor2{0.0f};

  /// A charged hand slides the panels apart until `closeTime` has passed; any other goes home.
  void OpenDoor() override;
  void OnStart() override;

 protected:
  /// The door just opened, and the door begins to close.
  virtual void OnOpened() {}
  virtual void OnClosing() {}

 private:
  void Close();
  Panels panels;
};

class DoorElectricWithSpider : public DoorElectric {
 public:
  static constexpr float Rise = 3;
  /// The guard in front of the door: it rises while the door is open.
  engine::Handle<engine::Node> spider;
  engine::Vec3 localSpiderPos{0.0f};

  void OnStart() override;

 protected:
  void OnOpened() override;
  void OnClosing() override;

 private:
  engine::TweenHandle move;
};

class ClawElectric : public DoorElectric {
 public:
  /// The event of the claw's animation at which the box is in place.
  static constexpr const char* GapEvent = "DoneGap";
  engine::Handle<engine::Node> box;
  /// Shown once the claw is done: the stair can be pulled now.
  engine::Handle<engine::Node> iconHand;
  /// Where the box ends up.
  engine::Handle<engine::Node> point;
  /// Asks for the charged hand; hidden once powered.
  engine::Handle<engine::Node> iconElecHand;
  /// The stair the claw holds until it is done.
  engine::Handle<IronStair> doorCol;
  /// The claw's animation, off until powered.
  engine::Handle<engine::Animator> anim;
  bool isDone = false;

  /// A charged hand starts the claw; every hand goes home. The claw never counts as open.
  void OpenDoor() override;
  /// The box is in place: it stays at `point` and the stair is free.
  void DoneGap();
  void OnStart() override;
  void OnDestroyed() override;
};

}  // namespace Lumo

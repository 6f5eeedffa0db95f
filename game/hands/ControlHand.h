// The player's two grab hands: fired along the aim ray to the point under the aim marker (or to
// their reach), they act on what they hit through HandInteractive and come home along the cable.
// The right hand can carry an electric charge for a while.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/render/Camera.h"
#include "framework/timer/ManagerTimer.h"

namespace engine {
class Image;
}  // namespace engine

namespace Lumo {

class ControlCenter;
class EasyButton;
class InteractiveObjectHold;
class Unit;

/// One per hand, on the player's node. Main thread only.
class ControlHand : public engine::Component {
 public:
  static constexpr const char* MOVE = "Move";
  static constexpr const char* ELECTRIC = "ELECTRIC";

  // Scene fields.
  engine::Handle<engine::Node> Arm;
  engine::Handle<engine::Node> Hand;
  engine::Handle<engine::Node> HandPoint;
  /// The aim marker, an interface element: the ray goes through its centre on the screen.
  engine::Handle<engine::Node> target;
  engine::LayerMask layerCheck;
  float Range = 10;
  float Speed = 10;

  // State.
  engine::Handle<engine::Node> parentHand;
  bool isFiring = false;
  std::unique_ptr<ManagerTimer> managerTimer = std::make_unique<ManagerTimer>(false);
  /// What the hand last took; empty after a put-down and once the object is gone.
  engine::Handle<InteractiveObjectHold> something;
  engine::Ray ray;
  engine::RaycastHit raycastHit;
  engine::Vec3 HitPos{0.0f};

  /// Fires the hand at the point under the aim marker; ignored while the hand is out.
  virtual void OnFire();
  /// Brings the hand home to its rest on the arm, following the player.
  virtual void HandReturn();
  /// Shows the hand, its arm and its button once the stored progress has unlocked it.
  virtual void SetUpHand();
  /// True while the hand carries an electric charge; the left hand never does.
  virtual bool IsCharged() const { return false; }

  Lumo::Unit* Unit();
  ControlCenter* Center();
  ManagerTimer& Timers() { return *managerTimer; }

  void OnStart() override;

 protected:
  /// The hand's button in the scene's controls, or null.
  virtual EasyButton* Button() = 0;
  /// The stored hand status from which this hand is shown.
  virtual int32_t UnlockedFrom() const = 0;
  /// The controls slot of the button, for messages.
  virtual const char* Slot() const = 0;

 private:
  /// Moves the hand from `from` to the point `to()` gives each frame over distance ÷ Speed;
  /// a trip of no length takes no time.
  void Travel(engine::Vec3 from, std::function<engine::Vec3()> to, std::function<void()> arrive);
  void Arrive();
  void ShowParts(bool on);
  /// The main camera, looked up again only when the one found last is no longer it.
  engine::Camera* AimCamera();
  engine::Handle<engine::Camera> aimCamera;
  engine::Handle<Lumo::Unit> unit;
  engine::Handle<ControlCenter> controlCenter;
};

class ControlHandL : public ControlHand {
 protected:
  EasyButton* Button() override;
  int32_t UnlockedFrom() const override { return 1; }
  const char* Slot() const override { return "BtnHandL"; }
};

class ControlHandR : public ControlHand {
 public:
  /// The gauge whose fill is the charge left; found by name ("imgFillElectric") when not set.
  engine::Handle<engine::Image> imgFillElectric;
  /// The electric effect on the hand, shown while charged.
  engine::Handle<engine::Node> nFxElectric;

  /// Charges the hand for `time` seconds; a new charge starts the time over.
  void OnElectric(float time);
  bool IsCharged() const override;
  void OnStart() override;

 protected:
  EasyButton* Button() override;
  int32_t UnlockedFrom() const override { return 2; }
  const char* Slot() const override { return "BtnHandR"; }
};

}  // namespace Lumo

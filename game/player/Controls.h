// The scene's control widgets (LogicControl), the stick and jump readers, the camera drag and
// aiming, the camera target switch, two follow cameras and the development free-mover.
#pragma once

#include <array>

#include "engine/camera/AimCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/input/EasyTouch.h"
#include "game/unit/UnitProperty.h"
#include "game/unit/UnitSeams.h"

namespace Lumo {

class ControlCenter;

/// One per scene: the control widgets every other component reaches through Instance().
class LogicControl : public engine::Component {
 public:
  engine::Handle<EasyController> ControllerMove;
  engine::Handle<EasyTouch> ControllerCam;
  engine::Handle<EasyController> ControllerAim;
  engine::Handle<EasyTouch> BtnMain;
  engine::Handle<EasyTouch> BtnOption1;
  engine::Handle<EasyButton> BtnFly;
  engine::Handle<EasyButton> BtnShield;
  engine::Handle<EasyButton> BtnHandL;
  engine::Handle<EasyButton> BtnHandR;

  /// The cached instance, or the first active one in the world when it is gone.
  static LogicControl* Instance(engine::World& world);
  static LogicControl* Instance();
  void OnCreate() override;

 private:
  static inline engine::Handle<LogicControl> instance;
};

/// The player's orbit camera: the camera target switch's, else the first in the scene; or null.
engine::FreeLookCamera* SceneOrbitCamera(engine::World& world);
engine::AimCamera* SceneAimCamera(engine::World& world);

/// The interface image of this name in the scene (the HUD's gauges, which the player's template
/// cannot name), or null.
engine::Image* SceneImage(engine::World& world, std::string_view name);

/// Logs once that a widget slot is empty and its binding is skipped.
void WarnMissingWidget(const char* slot, const char* owner);

/// The stick reader: the joystick's offset becomes a move request, camera-relative when Is3D.
class ControlMove : public engine::Component {
 public:
  bool Is3D = true;
  engine::Vec3 currentV{0.0f};

  virtual void OnMove(const engine::Vec3& v);
  void OnStop(const engine::Vec3& v);
  void SendMove(const engine::Vec3& v);

  void OnStart() override;
  void OnFrame() override;
  ControlCenter* Center();

 private:
  engine::Handle<ControlCenter> controlCenter;
};

/// The jump reader: while the jump button is held, a jump request every frame.
class ControlJump : public engine::Component {
 public:
  bool isJumpPress = false;
  void OnStart() override;
  void OnFrame() override;
  ControlCenter* Center();

 private:
  engine::Handle<ControlCenter> controlCenter;
};

/// The camera drag and aiming.
class ControlAim : public UnitProperty, public AimSeam {
 public:
  engine::Handle<engine::FreeLookCamera> camOffAim;
  engine::Handle<engine::AimCamera> camOnAim;
  engine::Handle<engine::Node> nFullTouch;
  engine::Handle<engine::Node> nCrosshair;
  engine::Handle<engine::Node> TargetLook;
  float SpeedCamX = 100;
  float SpeedCamY = 100;
  bool isAiming = false;
  engine::Vec3 fromEuler{0.0f};
  engine::Vec3 tempEulerAim{0.0f};
  float dY = 0;

  bool IsAiming() const override { return isAiming; }
  void Init() override;
  virtual void OnMoveCamOff(const engine::Vec3& d);
  virtual void OnMoveCam(const engine::Vec3& v);
  void OnAim(const engine::Vec3& v);
  void OffAim(const engine::Vec3& v);
};

/// Holds the aim control for the attack buttons.
class ControlAttack : public engine::Component {
 public:
  engine::Handle<ControlAim> controlAim;
  void OnCreate() override;
};

/// Switches the cameras' targets.
class LogicCamera : public engine::Component {
 public:
  engine::Handle<engine::FreeLookCamera> CamOffAim;
  engine::Handle<engine::AimCamera> CamOnAim;
  engine::Handle<engine::Node> targetLook;
  engine::Handle<engine::Node> targetAim;
  engine::Handle<Lumo::Unit> target;

  void OnStart() override;
  void OnTarget(Lumo::Unit* u);
  void OnAim();
};

/// Follows a target at an offset, at most 40 units per second.
class CameraFollow3D : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  engine::Vec3 offSet{0.0f};
  void OnAfterFrame() override;
};

/// Follows a target sideways, never below height 0.
class CameraFollow2D : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  engine::Vec3 offSet{0.0f};
  void OnAfterFrame() override;
};

/// Development aid: W S A D Q E move the node along the world axes.
class EasyKeyboardController : public engine::Component {
 public:
  std::array<bool, 6> arrMove{};
  float value = 1;
  void OnFrame() override;
};

}  // namespace Lumo

namespace Osk {

/// The player's stick reader: ignores drags under a panel and hides its hint at the first drag.
/// Unset, the hint is the stick widget's child "imgDrag", if it has one.
class ControlMove : public Lumo::ControlMove {
 public:
  engine::Handle<engine::Node> imgDrag;
  void OnStart() override;
  void OnMove(const engine::Vec3& v) override;
};

/// The player's camera: hides its hint at the first drag. Unset, the hint is the camera area's
/// child "imgRotate", if it has one.
class ControlRotate : public Lumo::ControlAim {
 public:
  engine::Handle<engine::Node> imgRotate;
  void Init() override;
  void OnMoveCamOff(const engine::Vec3& d) override;
  void OnMoveCam(const engine::Vec3& v) override;
};

}  // namespace Osk

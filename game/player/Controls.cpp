// The control widgets' owner, the stick and jump readers, aiming and the cameras.
#include "game/player/Controls.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"
#include "game/player/ControlCenter.h"
#include "game/player/DesktopControls.h"

namespace Lumo {

// Connects the HUD widgets to the player and the cameras. LogicControl holds the widgets; the
// readers look it up when they start and hang callbacks on its slots, so it must be findable by
// then. Stick and jump callbacks only note what is held, and the frame methods pass that on to
// ControlCenter as requests. ControlAim turns drags into orbit camera angles, or, while aiming,
// into the unit's heading and the look point's pitch, and swaps the two cameras. The Osk classes
// add hints that vanish at the first drag.
LogicControl* LogicControl::Instance(engine::World& world) {
  // An instance waiting to be destroyed counts as gone. A live one is returned even when inactive;
  // only the search below asks for an active one.
  if (LogicControl* live = instance.Get(); live != nullptr && !live->IsDestroyPending()) return live;
  for (LogicControl* c : world.FindComponents<LogicControl>()) {
    if (c->IsActiveAndEnabled()) {
      instance = c;
      return c;
    }
  }
  return nullptr;
}

LogicControl* LogicControl::Instance() {
  engine::World* w = engine::World::Current();
  return w != nullptr ? Instance(*w) : nullptr;
}

void LogicControl::OnCreate() {
  // The first one created keeps the slot; a second one does not displace it while it lives.
  if (instance.Get() == nullptr) instance = this;
}

engine::FreeLookCamera* SceneOrbitCamera(engine::World& world) {
  // A camera set in a LogicCamera wins over whatever the scene search would find first.
  for (LogicCamera* c : world.FindComponents<LogicCamera>()) {
    if (c->CamOffAim.Get() != nullptr) return c->CamOffAim.Get();
  }
  auto all = world.FindComponents<engine::FreeLookCamera>(true);
  return all.empty() ? nullptr : all.front();
}

engine::AimCamera* SceneAimCamera(engine::World& world) {
  for (LogicCamera* c : world.FindComponents<LogicCamera>()) {
    if (c->CamOnAim.Get() != nullptr) return c->CamOnAim.Get();
  }
  auto all = world.FindComponents<engine::AimCamera>(true);
  return all.empty() ? nullptr : all.front();
}

engine::Image* SceneImage(engine::World& world, std::string_view name) {
  // With two images of the same name, the first one found is returned.
  for (engine::Image* image : world.FindComponents<engine::Image>(true)) {
    if (image->GetNode().Name() == name) return image;
  }
  return nullptr;
}

void WarnMissingWidget(const char* slot, const char* owner) {
  engine::log::Warn("controls", "no widget in LogicControl.{}: {} skips its binding", slot, owner);
}

// Stick reader.

ControlCenter* ControlMove::Center() {
  if (controlCenter.Get() == nullptr) controlCenter = GetComponent<ControlCenter>();
  return controlCenter.Get();
}

void ControlMove::OnStart() {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  EasyController* stick = lc != nullptr ? lc->ControllerMove.Get() : nullptr;
  if (stick == nullptr) {
    WarnMissingWidget("ControllerMove", "the stick reader");
    return;
  }
  // The widget may outlive this reader, so the callbacks hold a handle and do nothing once the
  // reader is gone.
  engine::Handle<ControlMove> self(this);
  stick->OnEventDragV = [self](const engine::Vec3& v) {
    if (ControlMove* m = self.Get()) m->OnMove(v);
  };
  stick->OnEventRelease = [self](const engine::Vec3& v) {
    if (ControlMove* m = self.Get()) m->OnStop(v);
  };
}

void ControlMove::OnMove(const engine::Vec3& v) {
  // Nothing is sent from here: OnFrame repeats the stored direction every frame, so a stick held
  // still keeps the player moving.
  currentV = Normalised(v);
}

void ControlMove::OnStop(const engine::Vec3& /*v*/) {
  currentV = engine::Vec3(0.0f);
  // The stop has to be sent here, because OnFrame skips a zero vector and the last move request
  // would otherwise stand.
  SendMove(currentV);
}

void ControlMove::OnFrame() {
  if (GlobalData::isShowPopUp) {
    // The stick keeps what it holds: a stick still held when the panel goes moves the player
    // again, as a stick that only reports changes would not.
    SendMove(engine::Vec3(0.0f));
    return;
  }
  if (!IsZero(currentV)) SendMove(currentV);
}

void ControlMove::SendMove(const engine::Vec3& v) {
  ControlCenter* c = Center();
  if (c == nullptr) return;
  // vInput takes the stick's own vector, while the request below may carry one turned to the
  // camera.
  c->vInput = v;
  SignalMove s;
  if (IsZero(v)) {
    s.MoveType = MoveType::STOP;
  } else {
    s.MoveType = MoveType::BY;
    s.MoveTarget = Is3D ? CameraRelative(GetWorld(), v) : v;
  }
  c->OnMove(s);
}

// Jump reader.

ControlCenter* ControlJump::Center() {
  if (controlCenter.Get() == nullptr) controlCenter = GetComponent<ControlCenter>();
  return controlCenter.Get();
}

void ControlJump::OnStart() {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  EasyTouch* btn = lc != nullptr ? lc->BtnMain.Get() : nullptr;
  if (btn == nullptr) {
    WarnMissingWidget("BtnMain", "the jump reader");
    return;
  }
  engine::Handle<ControlJump> self(this);
  btn->OnEventTouch = [self](const engine::Vec3&) {
    // The flag stays up until the release, so OnFrame can ask for a jump on each frame in between.
    if (ControlJump* j = self.Get()) j->isJumpPress = true;
  };
  btn->OnEventRelease = [self](const engine::Vec3&) {
    if (ControlJump* j = self.Get()) j->isJumpPress = false;
  };
}

void ControlJump::OnFrame() {
  LogicControl* lc = LogicControl::Instance(GetWorld());
  // Space is tied to the jump button: it counts only where that button could be touched.
  const bool space = KeyHeldFor(GetWorld(), engine::Key::Space, lc != nullptr ? lc->BtnMain.Get() : nullptr);
  if (!space && !isJumpPress) return;
  if (ControlCenter* c = Center()) c->OnJump();
}

// Camera drag and aiming.

void ControlAim::Init() {
  UnitProperty::Init();
  // Cameras already set are kept; only empty slots are filled from the scene.
  if (camOffAim.Get() == nullptr) camOffAim = SceneOrbitCamera(GetWorld());
  if (camOnAim.Get() == nullptr) camOnAim = SceneAimCamera(GetWorld());
  LogicControl* lc = LogicControl::Instance(GetWorld());
  if (lc == nullptr) {
    WarnMissingWidget("ControllerCam", "the camera control");
    return;
  }
  engine::Handle<ControlAim> self(this);
  if (EasyTouch* cam = lc->ControllerCam.Get()) {
    cam->OnEventDragD = [self](const engine::Vec3& d) {
      if (ControlAim* a = self.Get()) a->OnMoveCamOff(d);
    };
  } else {
    WarnMissingWidget("ControllerCam", "the camera control");
  }
  // An empty aim slot is passed over without a warning, and the orbit drag still works.
  if (EasyController* aim = lc->ControllerAim.Get()) {
    aim->OnEventTouch = [self](const engine::Vec3& v) {
      if (ControlAim* a = self.Get()) a->OnAim(v);
    };
    aim->OnEventDragV = [self](const engine::Vec3& v) {
      if (ControlAim* a = self.Get()) a->OnMoveCam(v);
    };
    aim->OnEventRelease = [self](const engine::Vec3& v) {
      if (ControlAim* a = self.Get()) a->OffAim(v);
    };
  }
}

void ControlAim::OnMoveCamOff(const engine::Vec3& d) {
  engine::FreeLookCamera* cam = camOffAim.Get();
  if (cam == nullptr) return;
  const engine::UiScreen& screen = engine::UiSystem::Of(GetWorld()).Screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  // A screen without a size would make the divisions below divide by zero.
  if (w <= 0 || h <= 0) return;
  // Pixels are scaled to a 1920 by 1080 screen, so the same share of the screen turns the camera
  // equally far. At 960 wide and speed 100, a drag of 96 gives 96 / 0.5 * 100 / 600 * 0.5 = 16.
  // The negative height in the next line flips the vertical direction.
  cam->xAxis += d.x / (w / 1920.0f) * (SpeedCamY / 600.0f) * 0.5f;
  cam->yAxis += d.y / (h / -1080.0f) * (SpeedCamX / 600.0f / 100.0f) * 0.5f;
}

void ControlAim::OnAim(const engine::Vec3& /*v*/) {
  isAiming = true;
  Lumo::Unit* u = Unit();
  engine::Node* visual = u != nullptr ? u->Visual() : nullptr;
  if (engine::AimCamera* aim = camOnAim.Get()) {
    aim->follow = visual;
    aim->lookAt = TargetLook;
  }
  if (engine::Node* n = nFullTouch.Get()) n->SetActive(true);
  if (visual != nullptr) fromEuler = {0.0f, visual->EulerAngles().y, 0.0f};
  // The look point's parent is levelled just below, so the pitch in OnMoveCam counts from zero at
  // each new aim.
  tempEulerAim = engine::Vec3(0.0f);
  if (engine::Node* look = TargetLook.Get(); look != nullptr && look->Parent() != nullptr) {
    look->Parent()->SetLocalEulerAngles(engine::Vec3(0.0f));
  }
  if (engine::Camera* cam = engine::Camera::Main(GetWorld()); cam != nullptr && visual != nullptr) {
    const engine::Vec3 from = cam->GetNode().Position();
    const engine::Vec3 me = Position();
    // Turns the unit away from the camera, to face where the player looks. With the camera 5 units
    // behind on z, atan2(0, 5) gives 0 degrees; with it 5 units to the left on x, atan2(5, 0)
    // gives 90.
    visual->SetEulerAngles({0.0f, glm::degrees(std::atan2(me.x - from.x, me.z - from.z)), 0.0f});
  }
  if (engine::Node* n = nCrosshair.Get()) n->SetActive(true);
  if (engine::AimCamera* aim = camOnAim.Get()) aim->GetNode().SetActive(true);
  if (engine::FreeLookCamera* off = camOffAim.Get()) off->GetNode().SetActive(false);
  // OffAim hands dY to the orbit camera, so an aim without a drag must not leave the last one's
  // angle there.
  dY = 0;
}

void ControlAim::OnMoveCam(const engine::Vec3& v) {
  if (!isAiming) return;
  // The angle is replaced by each call and not added up: v.x of 60 at speed 100 is 10 degrees from
  // fromEuler, and v.x back at 0 restores fromEuler.
  dY = v.x * SpeedCamY / 600.0f;
  Lumo::Unit* u = Unit();
  if (engine::Node* visual = u != nullptr ? u->Visual() : nullptr) visual->SetEulerAngles(fromEuler + engine::Vec3(0.0f, dY, 0.0f));
  if (engine::Node* look = TargetLook.Get(); look != nullptr && look->Parent() != nullptr) {
    // Pitch stays between -45 and 15 degrees. At speed 100 a v.y of 120 gives -20, 300 would give
    // -50 and stops at -45, and -120 would give 20 and stops at 15.
    const float pitch = std::clamp(tempEulerAim.x - v.y * SpeedCamX / 600.0f, -45.0f, 15.0f);
    look->Parent()->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
  }
}

void ControlAim::OffAim(const engine::Vec3& /*v*/) {
  isAiming = false;
  if (engine::AimCamera* aim = camOnAim.Get()) {
    aim->follow = nullptr;
    aim->lookAt = nullptr;
    aim->GetNode().SetActive(false);
  }
  if (engine::Node* n = nFullTouch.Get()) n->SetActive(false);
  if (engine::Node* n = nCrosshair.Get()) n->SetActive(false);
  if (engine::FreeLookCamera* off = camOffAim.Get()) {
    off->GetNode().SetActive(true);
    // Half of the aiming turn carries over to the orbit camera: a dY of 10 sets its axis to 5,
    // whatever it held before.
    off->xAxis = dY * 0.5f;
  }
}

void ControlAttack::OnCreate() { controlAim = GetComponent<ControlAim>(); }

// Cameras.

void LogicCamera::OnStart() { OnTarget(target.Get()); }

void LogicCamera::OnTarget(Lumo::Unit* u) {
  // A null unit leaves the present target and cameras as they are.
  if (u == nullptr) return;
  target = u;
  if (engine::AimCamera* aim = CamOnAim.Get()) {
    aim->follow = nullptr;
    aim->GetNode().SetActive(false);
  }
  if (engine::FreeLookCamera* off = CamOffAim.Get()) off->GetNode().SetActive(true);
  // The look point becomes a child of the unit, so it moves along without a per-frame update.
  if (engine::Node* look = targetLook.Get()) look->SetParent(&u->GetNode());
}

void LogicCamera::OnAim() {
  if (engine::AimCamera* aim = CamOnAim.Get()) {
    aim->follow = targetAim;
    aim->GetNode().SetActive(false);
  }
  if (engine::FreeLookCamera* off = CamOffAim.Get()) off->GetNode().SetActive(true);
  Lumo::Unit* u = target.Get();
  if (engine::Node* aimPoint = targetAim.Get(); aimPoint != nullptr && u != nullptr) aimPoint->SetParent(u->Visual());
}

namespace {
void StepTowards(engine::Node& self, const engine::Vec3& destination) {
  const float maxStep = 40.0f * Ez::TimeMod();
  const engine::Vec3 d = destination - self.Position();
  const float len = glm::length(d);
  // Lands exactly on the destination once it is within one step, so the follower never overshoots.
  // With a time step of 0.02 the step is 0.8: from 2 units away it covers 0.8, from 0.5 away it
  // arrives.
  self.SetPosition(len <= maxStep || len <= 0 ? destination : self.Position() + d / len * maxStep);
}
}  // namespace

void CameraFollow3D::OnAfterFrame() {
  if (engine::Node* t = target.Get()) StepTowards(GetNode(), t->Position() + offSet);
}

void CameraFollow2D::OnAfterFrame() {
  engine::Node* t = target.Get();
  if (t == nullptr) return;
  // offSet is worked out anew each frame from the target's yaw, so a value set from outside does
  // not last: yaw 90 puts the camera 1 unit towards +x, 270 one unit towards -x, 0 none.
  offSet = {std::sin(glm::radians(t->EulerAngles().y)), 0.0f, 0.0f};
  const engine::Vec3 p = t->Position();
  // The camera sits 2 below the target but not under 0: a target at 5 gives 3, one at 1 gives 0.
  StepTowards(GetNode(), {p.x + offSet.x, std::max(p.y - 2.0f, 0.0f), p.z});
}

void EasyKeyboardController::OnFrame() {
  static constexpr std::array<engine::Key, 6> keys{engine::Key::W, engine::Key::S, engine::Key::A,
                                                    engine::Key::D, engine::Key::Q, engine::Key::E};
  static constexpr std::array<engine::Vec3, 6> axes{engine::Vec3{0, 0, 1},  engine::Vec3{0, 0, -1}, engine::Vec3{-1, 0, 0},
                                                     engine::Vec3{1, 0, 0},  engine::Vec3{0, -1, 0}, engine::Vec3{0, 1, 0}};
  const bool free = KeyboardFree(GetWorld());
  engine::Input& input = engine::Input::Of(GetWorld());
  for (size_t i = 0; i < keys.size(); ++i) {
    // Only a fresh press starts a move. When the keyboard is taken, all six flags drop, and a key
    // still held afterwards must be pressed again.
    if (free && input.GetKeyDown(keys[i])) arrMove[i] = true;
    if (input.GetKeyUp(keys[i]) || !free) arrMove[i] = false;
    // Keys and axes share one index. Held axes add up, so W with D moves about 1.41 times as fast
    // as W alone.
    if (arrMove[i]) GetNode().Translate(axes[i] * value * Ez::TimeMod());
  }
}

}  // namespace Lumo

namespace Osk {

namespace {

/// The child `name` of a HUD widget: the hint drawn on it.
engine::Handle<engine::Node> HintOn(engine::Component* widget, const char* name) {
  // Without a widget or such a child the handle stays empty, and the drag methods then have no
  // hint to hide.
  engine::Node* hint = widget != nullptr ? widget->GetNode().Find(name) : nullptr;
  return engine::Handle<engine::Node>(hint);
}

}  // namespace

void ControlMove::OnStart() {
  // The base binds the stick first; its callback calls the virtual OnMove and so reaches the
  // override below.
  Lumo::ControlMove::OnStart();
  if (imgDrag.Get() != nullptr) return;
  if (Lumo::LogicControl* lc = Lumo::LogicControl::Instance(GetWorld())) imgDrag = HintOn(lc->ControllerMove.Get(), "imgDrag");
}

void ControlRotate::Init() {
  Lumo::ControlAim::Init();
  if (imgRotate.Get() != nullptr) return;
  if (Lumo::LogicControl* lc = Lumo::LogicControl::Instance(GetWorld())) imgRotate = HintOn(lc->ControllerCam.Get(), "imgRotate");
}

void ControlMove::OnMove(const engine::Vec3& v) {
  // A drag under a panel does not change the stored direction. The release is not filtered, so
  // letting go under a panel still clears it.
  if (Lumo::GlobalData::isShowPopUp) return;
  Lumo::ControlMove::OnMove(v);
  if (engine::Node* hint = imgDrag.Get(); hint != nullptr && hint->ActiveSelf()) hint->SetActive(false);
}

void ControlRotate::OnMoveCamOff(const engine::Vec3& d) {
  Lumo::ControlAim::OnMoveCamOff(d);
  // The check on ActiveSelf means the hint is switched off once and not on every later drag.
  if (engine::Node* hint = imgRotate.Get(); hint != nullptr && hint->ActiveSelf()) hint->SetActive(false);
}

void ControlRotate::OnMoveCam(const engine::Vec3& v) {
  // Aiming drags hide the same hint as orbit drags, whichever comes first.
  Lumo::ControlAim::OnMoveCam(v);
  if (engine::Node* hint = imgRotate.Get(); hint != nullptr && hint->ActiveSelf()) hint->SetActive(false);
}

}  // namespace Osk

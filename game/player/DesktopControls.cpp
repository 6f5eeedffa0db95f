// DesktopControls: the keys as the widgets' touches.
#include "game/player/DesktopControls.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "game/player/Controls.h"

namespace Lumo {

// Plays keyboard and mouse input into the touch widgets, so the callbacks bound there serve both
// kinds of control. Each frame OnFrame settles the mouse capture first, then passes on mouse
// motion and clicks, the stick keys, the held option key and the single-press keys. A key starts a
// widget only if a hit test at the widget's centre reaches it, so a panel on top blocks the key
// too. stickByKeys and optionByKey remember presses made by keys, so that these can be released
// even after the widget is covered.
bool KeyboardFree(engine::World& world) {
  // The open console or a focused text field holds the keyboard (the input asks at each frame).
  return !engine::Input::Of(world).KeyboardHeld();
}

bool WidgetReachable(engine::World& world, const engine::Component* widget) {
  // An empty slot is simply unreachable, so callers may use the widget without a null check of
  // their own once this returns true.
  if (widget == nullptr || !widget->IsActiveAndEnabled()) return false;
  const auto* rect = widget->GetComponent<engine::UiRect>();
  engine::UiSystem* ui = world.FindSystem<engine::UiSystem>();
  if (rect == nullptr || ui == nullptr) return false;
  engine::Node* hit = ui->HitTest(rect->ScreenRect().Center());
  // A hit on a child, such as an icon on the button, counts as the widget itself.
  return hit != nullptr && (hit == &widget->GetNode() || hit->IsChildOf(&widget->GetNode()));
}

bool KeyHeldFor(engine::World& world, engine::Key key, const engine::Component* widget) {
  if (!engine::Input::Of(world).GetKey(key) || !KeyboardFree(world)) return false;
  // With no widget given, the key works only in a scene that has no LogicControl; where there is
  // one, an empty slot disables the key.
  if (widget == nullptr) return LogicControl::Instance(world) == nullptr;
  return WidgetReachable(world, widget);
}

engine::Vec2 DesktopControls::KeyStick(engine::World& world) const {
  if (!KeyboardFree(world)) return engine::Vec2(0.0f);
  const engine::Input& in = engine::Input::Of(world);
  engine::Vec2 d(0.0f);
  if (in.GetKey(engine::Key::W) || in.GetKey(engine::Key::Up)) d.y += 1;
  if (in.GetKey(engine::Key::S) || in.GetKey(engine::Key::Down)) d.y -= 1;
  if (in.GetKey(engine::Key::D) || in.GetKey(engine::Key::Right)) d.x += 1;
  if (in.GetKey(engine::Key::A) || in.GetKey(engine::Key::Left)) d.x -= 1;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Opposite keys cancel to zero, which is returned undivided. W with D gives (1, 1), scaled to
  // about 0.71 of kStickPixels on each axis, so a diagonal is no longer than a straight push.
  return len > 0 ? d / len * kStickPixels : d;
}

void DesktopControls::OnStart() { engine::Input::Of(GetWorld()).SetMouseCaptured(true); }

void DesktopControls::OnFocus(bool focused) {
  if (focused) return;
  engine::Input& in = engine::Input::Of(GetWorld());
  // captureOnReturn is left alone, so regaining focus does not by itself capture the mouse again.
  if (in.MouseCaptured()) in.SetMouseCaptured(false);
}

void DesktopControls::OnDestroyed() { engine::Input::Of(GetWorld()).SetMouseCaptured(false); }

void DesktopControls::UpdateCapture() {
  engine::World& world = GetWorld();
  engine::Input& in = engine::Input::Of(world);
  LogicControl* lc = GetComponent<LogicControl>();
  const bool held = GlobalData::isShowPopUp || ManagerGame::TIME_SCALE == 0 || world.TimeScale() == 0;
  if (in.MouseCaptured()) {
    if (held || (KeyboardFree(world) && in.GetKeyDown(engine::Key::Escape))) {
      in.SetMouseCaptured(false);
      // A panel or a pause gives the mouse back by itself when it ends; after Escape the player
      // has to click.
      captureOnReturn = held;
    }
    return;
  }
  if (held) return;
  if (captureOnReturn) {
    captureOnReturn = false;
    in.SetMouseCaptured(true);
    return;
  }
  const engine::Touch* t = in.FindTouch(0);
  engine::UiSystem* ui = world.FindSystem<engine::UiSystem>();
  if (t == nullptr || t->phase != engine::TouchPhase::Began || ui == nullptr) return;
  engine::Node* hit = ui->HitTest(t->position);
  engine::Node* camArea = lc != nullptr && lc->ControllerCam.Get() != nullptr ? &lc->ControllerCam->GetNode() : nullptr;
  // Only a press on empty space or the camera area captures; a press on another widget belongs to
  // that widget.
  if (hit == nullptr || hit == camArea) in.SetMouseCaptured(true);
}

void DesktopControls::OnFrame() {
  engine::World& world = GetWorld();
  LogicControl* lc = GetComponent<LogicControl>();
  if (lc == nullptr) return;
  UpdateCapture();
  const engine::Input& in = engine::Input::Of(world);
  if (in.MouseCaptured()) {
    const engine::Vec2 m = in.MouseMotion();
    EasyTouch* cam = lc->ControllerCam.Get();
    // Motion goes straight to the camera's drag handler, with no press or release around it.
    if ((m.x != 0 || m.y != 0) && cam != nullptr && cam->OnEventDragD) cam->OnEventDragD({m.x, m.y, 0.0f});
    if (in.GetMouseButtonDown(engine::MouseButton::Left) && WidgetReachable(world, lc->BtnHandL.Get())) lc->BtnHandL->Click();
    if (in.GetMouseButtonDown(engine::MouseButton::Right) && WidgetReachable(world, lc->BtnHandR.Get())) lc->BtnHandR->Click();
  }

  // The stick: a press at its centre, a drag to the keys' offset, one release when all are up.
  if (EasyController* stick = lc->ControllerMove.Get()) {
    // Reachability matters only for starting. A stick already held by keys follows them until they
    // are up or the keyboard is taken.
    const engine::Vec2 want = WidgetReachable(world, stick) || stickByKeys ? KeyStick(world) : engine::Vec2(0.0f);
    const bool any = want.x != 0 || want.y != 0;
    // A stick held by a finger is left to the finger.
    if (any && !stickByKeys && !stick->IsTouch) {
      const auto* rect = stick->GetComponent<engine::UiRect>();
      stickCentre = rect != nullptr ? rect->ScreenRect().Center() : engine::Vec2(0.0f);
      stick->PressAt(stickCentre);
      stickByKeys = true;
      lastStick = engine::Vec2(0.0f);
    }
    if (stickByKeys) {
      if (!any) {
        stick->ReleaseAt(stickCentre + lastStick);
        stickByKeys = false;
      } else if (want != lastStick) {
        // Pressing W presses the centre and drags up in the same frame; adding D drags once to the
        // diagonal, and unchanged keys send nothing.
        stick->DragTo(stickCentre + want);
        lastStick = want;
      }
    }
  }

  const bool free = KeyboardFree(world);
  if (EasyTouch* down = lc->BtnOption1.Get()) {
    // This stands before the return on a taken keyboard, so that opening the console with C held
    // still releases the button.
    const bool held = free && in.GetKey(engine::Key::C) && (optionByKey || WidgetReachable(world, down));
    const auto* rect = down->GetComponent<engine::UiRect>();
    const engine::Vec2 at = rect != nullptr ? rect->ScreenRect().Center() : engine::Vec2(0.0f);
    if (held && !optionByKey) {
      down->PressAt(at);
      optionByKey = true;
    } else if (!held && optionByKey) {
      down->ReleaseAt(at);
      optionByKey = false;
    }
  }
  if (!free) return;
  if (in.GetKeyDown(engine::Key::F) && WidgetReachable(world, lc->BtnFly.Get())) lc->BtnFly->Click();
  if (in.GetKeyDown(engine::Key::G) && WidgetReachable(world, lc->BtnShield.Get())) lc->BtnShield->Click();
}

}  // namespace Lumo

// The on-screen touch widgets: a touch area reporting presses, drags and releases in screen
// pixels (EasyTouch), its joystick form with a background and a knob (EasyController), its
// press-highlight form (EasyTouchFx), and the plain button that calls one action (EasyButton).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

namespace Lumo {

/// Main thread only. Every callback may be empty; binding one replaces what was there.
class EasyTouch : public engine::Component, public engine::PointerHandler {
 public:
  using VecCall = std::function<void(const engine::Vec3&)>;

  bool IsTouch = false;
  engine::Handle<engine::Image> ImgIcon;
  VecCall OnEventTouch;
  std::function<void()> OnEventDrag;
  VecCall OnEventDragV;
  VecCall OnEventDragD;
  VecCall OnEventRelease;

  engine::Vec3 StartPos{0.0f};
  engine::PointerEvent pointerEventData;
  engine::Vec3 currentPos{0.0f};
  engine::Vec3 lastPos{0.0f};
  engine::Vec3 V{0.0f};
  engine::Vec3 D{0.0f};
  /// Seconds of scaled time the touch has been held; -1 when not held.
  float Time = -1;

  bool HandlesPointer(engine::PointerEventKind kind) const override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  void OnFrame() override;

  // The same steps from code at a screen point (the desktop keys and the mouse drive these).
  void PressAt(engine::Vec2 p);
  void DragTo(engine::Vec2 p);
  void ReleaseAt(engine::Vec2 p);
};

/// The joystick: its background follows the touch, its knob the finger beyond 50 pixels.
class EasyController : public EasyTouch {
 public:
  static constexpr float kKnobFree = 50;

  engine::Handle<engine::UiRect> rectBG;
  engine::Handle<engine::UiRect> transControl;
  /// The background's resting anchored position, taken when the widget starts.
  engine::Vec2 defaultPos{0.0f};
  engine::Vec3 bgPos{0.0f};

  void OnStart() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  /// Where the knob is drawn, in screen pixels (its rectangle's centre at the last layout, or where
  /// it was placed since).
  engine::Vec2 KnobScreenPosition() const;

 private:
  void PlaceAtScreen(engine::UiRect* rect, engine::Vec2 screenPoint);
  void Centre(engine::UiRect* rect);
};

/// Shows its image while pressed.
class EasyTouchFx : public EasyTouch {
 public:
  engine::Handle<engine::Image> img;

  void OnCreate() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;

 private:
  void SetShown(bool shown);
};

/// A plain button: a click calls `act`, which the owning component sets.
class EasyButton : public engine::Button {
 public:
  std::function<void()> act;
  /// The click from code (a desktop shortcut): `act`, when interactable.
  void Click() {
    if (act && IsInteractable()) act();
  }
  /// A click, from the pointer or from code (the scripted user): the listeners, then `act`.
  void Press() override;
};

void RegisterInputWidgets();

}  // namespace Lumo

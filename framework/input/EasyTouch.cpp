// The touch widgets' steps.
#include "framework/input/EasyTouch.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "framework/input/KeyLabel.h"
#include "framework/util/Ez.h"

namespace Lumo {

namespace {
// Turns pointer events into press, drag and release steps and reports them through optional
// callbacks. The pointer handlers pass the screen position to PressAt, DragTo and ReleaseAt; a
// press sets IsTouch, which lets drags through until the release clears it. The derived widgets
// run the base handler first, then move or show their own graphics from the positions it stored.
engine::Vec3 Flat(engine::Vec2 p) { return {p.x, p.y, 0.0f}; }
}  // namespace

bool EasyTouch::HandlesPointer(engine::PointerEventKind kind) const {
  using K = engine::PointerEventKind;
  return kind == K::Down || kind == K::Up || kind == K::Drag || kind == K::Exit;
}

void EasyTouch::PressAt(engine::Vec2 p) {
  IsTouch = true;
  StartPos = Flat(p);
  currentPos = StartPos;
  lastPos = StartPos;
  // The callback runs before the hold time restarts, so a handler reading Time here still sees the
  // value from before this press.
  if (OnEventTouch) OnEventTouch(StartPos);
  Time = 0;
}

void EasyTouch::DragTo(engine::Vec2 p) {
  if (!IsTouch) return;
  currentPos = Flat(p);
  // D is the step since the last drag, V the whole way from the press: pressed at x 100 and
  // dragged to 130, then 150, the second drag gives D 20 and V 50.
  D = currentPos - lastPos;
  V = currentPos - StartPos;
  if (OnEventDragV) OnEventDragV(V);
  if (OnEventDragD) OnEventDragD(D);
  if (OnEventDrag) OnEventDrag();
  // Moved on only after the callbacks, so they can still read the previous point.
  lastPos = currentPos;
}

void EasyTouch::ReleaseAt(engine::Vec2 p) {
  // Reported before the reset, so a handler can still read the hold time, unless an exit has
  // already set it to -1.
  if (OnEventRelease) OnEventRelease(Flat(p));
  Time = -1;
  IsTouch = false;
}

void EasyTouch::OnPointerDown(const engine::PointerEvent& e) { PressAt(e.position); }

void EasyTouch::OnDrag(const engine::PointerEvent& e) {
  if (!IsTouch) return;
  pointerEventData = e;
  DragTo(e.position);
}

void EasyTouch::OnPointerUp(const engine::PointerEvent& e) { ReleaseAt(e.position); }

void EasyTouch::OnPointerExit(const engine::PointerEvent& e) {
  // The touch goes on (drags still come); the lift reports the release again.
  if (!IsTouch) return;
  if (OnEventRelease) OnEventRelease(Flat(e.position));
  Time = -1;
}

void EasyTouch::OnFrame() {
  // A negative Time marks "not held" and must stay as it is, so counting runs only from the 0 that
  // a press sets.
  if (Time >= 0) Time += Ez::TimeMod();
}

void EasyController::OnStart() {
  if (engine::UiRect* bg = rectBG.Get()) defaultPos = bg->AnchoredPosition();
}

void EasyController::PlaceAtScreen(engine::UiRect* rect, engine::Vec2 screenPoint) {
  if (rect == nullptr) return;
  engine::Canvas* canvas = rect->LaidOutCanvas();
  // Without a laid-out canvas the screen point is used unconverted.
  const engine::Vec2 canvasPoint = canvas != nullptr ? canvas->ToCanvas(screenPoint) : screenPoint;
  rect->SetCanvasPivot(canvasPoint);
}

void EasyController::Centre(engine::UiRect* rect) {
  if (rect != nullptr) rect->SetAnchoredPosition(engine::Vec2(0.0f));
}

engine::Vec2 EasyController::KnobScreenPosition() const {
  const engine::UiRect* knob = transControl.Get();
  if (knob == nullptr) return engine::Vec2(0.0f);
  const engine::Canvas* canvas = knob->LaidOutCanvas();
  const engine::Vec2 pivot = knob->CanvasPivot();
  return canvas != nullptr ? canvas->ToScreen(pivot) : pivot;
}

void EasyController::OnPointerDown(const engine::PointerEvent& e) {
  EasyTouch::OnPointerDown(e);
  // StartPos belongs to this press only because the base handler ran first.
  bgPos = StartPos;
  PlaceAtScreen(rectBG.Get(), {bgPos.x, bgPos.y});
  Centre(transControl.Get());
}

void EasyController::OnDrag(const engine::PointerEvent& e) {
  if (!IsTouch) return;
  EasyTouch::OnDrag(e);
  // V is measured from the press, so an offset of (30, 40), exactly 50 long, does not yet move the
  // knob, while (30, 41) does.
  if (transControl.Get() != nullptr && glm::length(V) > kKnobFree) PlaceAtScreen(transControl.Get(), e.position);
}

void EasyController::OnPointerUp(const engine::PointerEvent& e) {
  EasyTouch::OnPointerUp(e);
  if (engine::UiRect* bg = rectBG.Get()) bg->SetAnchoredPosition(defaultPos);
  Centre(transControl.Get());
}

void EasyTouchFx::OnCreate() { SetShown(false); }

void EasyTouchFx::SetShown(bool shown) {
  if (engine::Image* image = img.Get()) image->SetColor({1, 1, 1, shown ? 1.0f : 0.0f});
}

void EasyTouchFx::OnPointerDown(const engine::PointerEvent& e) {
  EasyTouch::OnPointerDown(e);
  SetShown(true);
}

void EasyTouchFx::OnPointerUp(const engine::PointerEvent& e) {
  EasyTouch::OnPointerUp(e);
  SetShown(false);
}

void EasyTouchFx::OnPointerExit(const engine::PointerEvent& e) {
  EasyTouch::OnPointerExit(e);
  // Drags may go on after the exit, but only the next press shows the image again.
  SetShown(false);
}

void EasyButton::Press() {
  engine::Button::Press();
  // Checked after the listeners ran, so one that makes the button non-interactable also stops
  // `act`.
  if (act && IsInteractable()) act();
}

void RegisterInputWidgets() {
  auto& r = engine::ComponentRegistry::Global();
  if (r.Find("EasyTouch") != nullptr) return;
  r.Register<EasyTouch>("EasyTouch").Field("ImgIcon", &EasyTouch::ImgIcon);
  r.Register<EasyController>("EasyController")
      .Field("ImgIcon", &EasyController::ImgIcon)
      .Field("rectBG", &EasyController::rectBG)
      .Field("transControl", &EasyController::transControl);
  r.Register<EasyTouchFx>("EasyTouchFx").Field("ImgIcon", &EasyTouchFx::ImgIcon).Field("img", &EasyTouchFx::img);
  r.Register<EasyButton>("EasyButton").Field("interactable", &EasyButton::interactable);
  r.Register<KeyLabel>("KeyLabel");
}

}  // namespace Lumo

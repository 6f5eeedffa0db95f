// A touch area that reports presses, drags and releases in screen pixels (a drag-to-move pad,
// a camera drag area). The press holds the pointer, so drags go on outside the area.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class DragArea : public Component, public PointerHandler {
 public:
  /// Press position.
  UiEvent<Vec2> onPress;
  /// Movement since the previous drag, and the offset from the press.
  UiEvent<Vec2, Vec2> onDrag;
  /// Lift position.
  UiEvent<Vec2> onRelease;

  bool IsHeld() const { return held; }
  bool HandlesPointer(PointerEventKind kind) const override {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Drag;
  }
  void OnPointerDown(const PointerEvent& e) override {
    held = true;
    onPress.Invoke(e.position);
  }
  void OnDrag(const PointerEvent& e) override { onDrag.Invoke(e.delta, e.position - e.pressPosition); }
  void OnPointerUp(const PointerEvent& e) override {
    held = false;
    onRelease.Invoke(e.position);
  }

 private:
  bool held = false;
};

}  // namespace engine

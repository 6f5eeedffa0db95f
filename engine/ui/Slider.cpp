// Slider values from presses and drags, and its fill and handle.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Pointer positions become a 0..1 fraction of the slider's width, then a value between the limits,
// and finally anchors on the fill and handle. Every setter ends in Set, which redraws before
// listeners run, so they see visuals that match the new value.
void Slider::OnStart() { Set(value, false); }

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero below; the slider then reads as empty.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so with whole numbers a drag from 3 to 3.2 stays silent.
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  if (UiRect* fill = fillRect.Get()) {
    if (leftToRight) {
      fill->anchorMin = Vec2(0, 0);
      fill->anchorMax = Vec2(t, 1);
    } else {
      fill->anchorMin = Vec2(1 - t, 0);
      fill->anchorMax = Vec2(1, 1);
    }
  }
  if (UiRect* handle = handleRect.Get()) {
    float x = leftToRight ? t : 1 - t;
    handle->anchorMin = Vec2(x, 0);
    handle->anchorMax = Vec2(x, 1);
    handle->anchoredPosition.x = 0;
  }
}

void Slider::FromPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  UiRect* rect = GetComponent<UiRect>();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) return;
  const RectBox& r = rect->CanvasRect();
  if (r.Width() <= 0) return;
  Vec2 p = rect->LaidOutCanvas()->ToCanvas(e.position);
  float t = std::clamp((p.x - r.min.x) / r.Width(), 0.0f, 1.0f);
  // A press 30 units into a width of 120 gives 0.25; right to left, that becomes 0.75.
  SetNormalizedValue(leftToRight ? t : 1 - t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { FromPointer(e); }

}  // namespace engine

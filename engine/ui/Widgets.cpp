// Buttons, sliders, toggles and text fields.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Pointer and keyboard events change widget state here, and the widgets report changes through
// callbacks. Selectable keeps the pressed and hovered flags and turns them into a tint each frame,
// while the other widgets test IsInteractable before acting on user input. Slider and Toggle send
// each change through their own Set, which stores the value, updates the visuals and then
// notifies. TextInput edits its string while it is focused, and hands requests to drop focus to
// UiSystem.
bool Selectable::IsInteractable() const { return interactable && AlphaGroup::InteractableAt(GetNode()); }

void Selectable::OnPointerDown(const PointerEvent&) { pressed = true; }
void Selectable::OnPointerUp(const PointerEvent&) { pressed = false; }
void Selectable::OnPointerEnter(const PointerEvent&) { hovered = true; }
void Selectable::OnPointerExit(const PointerEvent&) { hovered = false; }

// The first matching state wins: disabled, then pressed, then hovered. It writes tint rather than
// color, so the graphic's own colour survives and the painter multiplies the two.
void Selectable::OnFrame() {
  if (!tint) return;
  auto* g = GetComponent<UiGraphic>();
  if (g == nullptr) return;
  g->tint = !IsInteractable() ? colors.disabled : pressed ? colors.pressed : hovered ? colors.highlighted : colors.normal;
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

// Slider.

void Slider::OnStart() { Set(value, false); }

// Equal ends return 0 to avoid dividing by zero. A reversed range works too: with minValue 10,
// maxValue 0 and value 4 the result is -6 / -10 = 0.6.
float Slider::NormalizedValue() const {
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
  // Compared after clamping and rounding, so a drag from 3 to 3.2 on a whole-number slider stays
  // at 3 and calls nobody. The value and visuals are updated before the callback, so a listener
  // reads the new state.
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
      // Right to left anchors the fill to the right edge: t = 0.25 covers 0.75 to 1.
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
  // The width is a divisor below, so an empty rectangle ignores the pointer.
  if (r.Width() <= 0) return;
  Vec2 p = rect->LaidOutCanvas()->ToCanvas(e.position);
  float t = std::clamp((p.x - r.min.x) / r.Width(), 0.0f, 1.0f);
  SetNormalizedValue(leftToRight ? t : 1 - t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { FromPointer(e); }

// Toggle.

void Toggle::OnStart() { Set(isOn, false); }
void Toggle::SetIsOn(bool v) { Set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { Set(v, false); }

void Toggle::Set(bool v, bool notify) {
  // Must be read before isOn is overwritten, or no change would ever be reported.
  bool changed = v != isOn;
  isOn = v;
  if (Node* mark = graphic.Get()) mark->SetActive(isOn);
  if (changed && notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Set(!isOn, true);
}

// Text field.

void TextInput::OnStart() {
  if (textComponent.Get() == nullptr) textComponent = GetNode().GetComponentInChildren<Text>(true);
  Refresh();
}

void TextInput::SetValue(std::string v) {
  value = std::move(v);
  Refresh();
}

void TextInput::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    t->text = value;
  }
  if (Node* p = placeholder.Get()) p->SetActive(value.empty());
}

void TextInput::OnPointerClick(const PointerEvent&) {}

void TextInput::OnDeactivate() {
  if (focused) UiSystem::Of(GetWorld()).Focus(nullptr);
}

void TextInput::SetFocused(bool v) {
  // Gaining focus needs an interactable field, but losing it is always allowed, so a field
  // disabled while focused can still let go.
  if (v && !IsInteractable()) return;
  bool was = focused;
  focused = v;
  if (was && !v) onEndEdit.Invoke(value);
}

void TextInput::TypeText(const std::string& utf8) {
  if (!focused || !IsInteractable()) return;
  // Works on code points rather than bytes, so "é" counts once towards characterLimit although it
  // takes two bytes in UTF-8.
  std::u32string current = DecodeUtf8(value);
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
    // A limit of 0 or less means none. With limit 5 and three characters held, typing "abcd" adds
    // "ab" and drops the rest.
    if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) break;
    current.push_back(c);
    changed = true;
  }
  if (!changed) return;
  std::string out;
  for (char32_t c : current) AppendUtf8(out, c);
  value = std::move(out);
  Refresh();
  onValueChanged.Invoke(value);
}

void TextInput::Backspace() {
  if (!focused || !IsInteractable() || value.empty()) return;
  std::u32string current = DecodeUtf8(value);
  // Removes one code point, so a letter followed by a combining mark takes two calls.
  current.pop_back();
  std::string out;
  for (char32_t c : current) AppendUtf8(out, c);
  value = std::move(out);
  Refresh();
  onValueChanged.Invoke(value);
}

void TextInput::Submit() {
  if (focused) UiSystem::Of(GetWorld()).Focus(nullptr);
}

}  // namespace engine

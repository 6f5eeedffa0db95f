// Toggle state and its mark.
#include "engine/ui/Toggle.h"

#include "engine/core/Node.h"

namespace engine {

// Start, the setters and clicks all go through Set, which stores the value, shows or hides the
// mark, and invokes onValueChanged only when asked and the value changed.
void Toggle::OnStart() { Set(isOn, false); }
void Toggle::SetIsOn(bool v) { Set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { Set(v, false); }

void Toggle::Set(bool v, bool notify) {
  bool changed = v != isOn;
  isOn = v;
  if (Node* mark = graphic.Get()) mark->SetActive(isOn);
  if (changed && notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Set(!isOn, true);
}

}  // namespace engine

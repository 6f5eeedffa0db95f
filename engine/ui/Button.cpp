// Button clicks.
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine

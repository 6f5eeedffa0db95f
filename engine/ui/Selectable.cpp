// Interactable state and state colours of operable widgets.
#include "engine/ui/Selectable.h"

#include "engine/ui/AlphaGroup.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// Pointer callbacks only record pressed and hovered flags; OnFrame later turns them, together with
// the interactable state, into the tint of the node's graphic.
bool Selectable::IsInteractable() const { return interactable && AlphaGroup::InteractableAt(GetNode()); }

void Selectable::OnPointerDown(const PointerEvent&) { pressed = true; }
void Selectable::OnPointerUp(const PointerEvent&) { pressed = false; }
void Selectable::OnPointerEnter(const PointerEvent&) { hovered = true; }
void Selectable::OnPointerExit(const PointerEvent&) { hovered = false; }

void Selectable::OnFrame() {
  if (!tint) return;
  if (!graphicLooked || graphic.Get() == nullptr) {
    graphic = GetComponent<UiGraphic>();
    graphicLooked = true;
  }
  UiGraphic* g = graphic.Get();
  if (g == nullptr) return;
  // The first match wins: disabled, then pressed, then hovered. A widget both hovered and pressed
  // therefore shows the pressed colour.
  g->tint = !IsInteractable() ? colors.disabled : pressed ? colors.pressed : hovered ? colors.highlighted : colors.normal;
}

}  // namespace engine

// KeyLabel: follows the input's answer whether there is a keyboard.
#include "framework/input/KeyLabel.h"


#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiGraphic.h"

namespace Lumo {

void KeyLabel::OnActivate() {
  known = false;
  Show(engine::Input::Of(GetWorld()).HasKeyboard());
}

void KeyLabel::OnFrame() { Show(engine::Input::Of(GetWorld()).HasKeyboard()); }

void KeyLabel::Show(bool value) {
  if (known && value == shown) return;
  known = true;
  shown = value;
  for (engine::UiGraphic* g : GetNode().GetComponents<engine::UiGraphic>()) g->SetEnabled(value);
}

}  // namespace Lumo

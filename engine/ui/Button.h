// A button: a press and a lift over it make a click, which calls its listeners.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(const PointerEvent&) override;
  /// Clicks it from code, as a player would (nothing when not interactable). A pointer click
  /// comes here too, so a button type that adds its own action overrides this.
  virtual void Press();
};

}  // namespace engine

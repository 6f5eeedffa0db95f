// A toggle: a click flips it on or off; a mark node shows the state.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  /// Shown while the toggle is on.
  Handle<Node> graphic;
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnStart() override;
  void OnPointerClick(const PointerEvent&) override;

  /// Scene field; use SetIsOn from code.
  bool isOn = false;

 private:
  void Set(bool value, bool notify);
};

}  // namespace engine

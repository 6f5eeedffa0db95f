// Base of popup panels: close buttons wired to Hide, and the common show and hide animation.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Lumo {

class Popup : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Button>> btnClose;
  /// The close buttons are wired.
  bool init = false;

  /// Wires the close buttons the first time, activates the panel, and fades and scales it in
  /// over 0.3 s (ease-out-back).
  virtual void Init();
  /// Fades and scales it out over 0.3 s (ease-in-back); then deactivates it and raises
  /// EVENT_POPUP_CLOSE with the panel.
  virtual void Hide();

 protected:
  /// The first time only: every close button's click calls Hide; sets `init`. True the first time.
  bool WireCloseButtons();
};

}  // namespace Lumo

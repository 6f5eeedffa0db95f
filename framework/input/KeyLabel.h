// A widget's key label ("Space", "W A S D"): drawn only where the player has a keyboard, so a
// phone shows the widgets alone and a desktop shows what each key does.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

/// On the label's node; shows or hides the node's text and images as the keyboard comes and goes.
class KeyLabel : public engine::Component {
 public:
  void OnActivate() override;
  void OnFrame() override;
  bool Shown() const { return shown; }

 private:
  void Show(bool value);
  bool shown = true;
  bool known = false;
};

}  // namespace Lumo

// Shows the lose panel when the game ends (the player's death has played out), once per death,
// and frees the mouse for it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class LosePanelOpener : public engine::Component {
 public:
  /// The lose panel's node, inactive until the game ends.
  engine::Handle<engine::Node> panel;

  void OnStart() override;
  /// Shows the panel; nothing when it is already up.
  void Open();
};

}  // namespace Lumo

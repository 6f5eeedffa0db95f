// Moves its node with the keyboard (W A S D or the arrows on the ground plane, Q and E down
// and up): a development aid and the demo scene's player.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class KeyboardMover : public Component {
 public:
  /// World units per second of scaled time.
  float speed = 3;

  void OnFrame() override;
};

void RegisterInputComponents();

}  // namespace engine

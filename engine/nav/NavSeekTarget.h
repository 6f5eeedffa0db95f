// Sends the NavAgent on its node towards a target node, following it when it moves.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class NavSeekTarget : public Component {
 public:
  Handle<Node> target;
  /// The agent is sent again when the target has moved this far from the last destination.
  float repathDistance = 0.5f;

  void OnFrame() override;

 private:
  bool sent = false;
  Vec3 sentTo{0.0f};
};

}  // namespace engine

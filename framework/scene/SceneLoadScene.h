// The intermediate scene's one component: loads the next scene and brings sound back, each
// channel only when the player's switch for it is on.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class SceneLoadScene : public engine::Component {
 public:
  void OnStart() override;
};

}  // namespace Lumo

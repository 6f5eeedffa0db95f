// Stands in for the game scene's controller until the game itself arrives: lifts the curtain when
// the scene starts.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class GameStandIn : public engine::Component {
 public:
  void OnStart() override;
};

}  // namespace Lumo

// The point that charges the right hand for a while; the left hand takes nothing from it.
#pragma once

#include "game/hands/HandInteractive.h"

namespace Lumo {

class ElectricPoint : public HandInteractive {
 public:
  /// Seconds of charge the right hand takes away.
  float electricTime = 15;

  /// The right hand is charged; every hand goes home.
  void OnInteractive(ControlHand& c) override;
};

}  // namespace Lumo

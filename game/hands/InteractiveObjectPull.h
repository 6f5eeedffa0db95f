// An object a hand yanks towards the player.
#pragma once

#include "engine/core/Object.h"
#include "game/hands/HandInteractive.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace Lumo {

class InteractiveObjectPull : public HandInteractive {
 public:
  engine::Handle<engine::Rigidbody> rBody;
  /// The impulse, along the way from the object to the player.
  float Power = 100;

  void OnInteractive(ControlHand& c) override;
  engine::Rigidbody* Body();
};

}  // namespace Lumo

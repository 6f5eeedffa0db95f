// A row of lights that, once the player has come in, switch on one after another, 0.3 s of game
// time apart.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerVolume.h"

namespace Lumo {

class TriggerLight : public engine::Component {
 public:
  static constexpr double kStep = 0.3;

  /// The light objects, in the order they come on.
  std::vector<engine::Handle<engine::Node>> listLight;
  bool isActive = false;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  PlayerVolume volume;
};

}  // namespace Lumo

// The jetpack offer's trigger: the player walking in, not flying, gets the jetpack popup.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace Lumo {

class TriggerJetFly : public engine::Component {
 public:
  /// The player's first collider to come in opens the offer; its others (and staying) do not.
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  /// The player's colliders inside the volume.
  std::vector<engine::Handle<engine::Collider>> inside;
};

}  // namespace Lumo

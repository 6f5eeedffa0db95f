// A blower: once the player has come in, every collider that stays in the volume pushes the
// player's body along the blow direction during each physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerVolume.h"

namespace Lumo {

class PushArea : public engine::Component {
 public:
  /// The player's body, remembered when the player first comes in; never forgotten.
  engine::Handle<engine::Rigidbody> rg;
  engine::Vec3 pushDirection{0, 0, 1};
  /// Metres per second squared, per staying collider.
  float pushForce = 5;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  bool PlayerInside() const { return volume.PlayerInside(); }

 private:
  PlayerVolume volume;
};

}  // namespace Lumo

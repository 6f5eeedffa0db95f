// A physical bullet from the scene's pool: it goes back to the pool on its first collision or
// when its lifetime is over.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class Projectile : public engine::Component {
 public:
  /// Seconds of game time before it returns by itself.
  float lifetime = 5;

  /// Back to the pool (or just off without one); a second call does nothing.
  void Deactivate();

  void OnActivate() override;
  void OnContactBegin(const engine::Collision& contact) override;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace Lumo

// A crate of explosives that goes off once, on the first collider to enter its volume: the warning
// sign and the crate go, the blast plays and sounds, and the body that came in dies if it can.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"

namespace Lumo {

class TrapTNT : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> psExplose;
  engine::Handle<engine::Node> warning;
  /// The crate.
  engine::Handle<engine::Node> visual;
  /// It has gone off.
  bool isExpls = false;

  void OnTriggerBegin(engine::Collider& other) override;
  /// Goes off (once): `victim` is the entering collider's parent, killed when it has a hit component.
  void Explode(engine::Node* victim);
};

}  // namespace Lumo

// A floor piece that gives way under the player: its collider goes and it falls, pulled down
// harder than by gravity alone, until it is out of sight below the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerVolume.h"

namespace Lumo {

class GroundCollapse : public engine::Component {
 public:
  /// Height below which the fallen piece is switched off.
  static constexpr float kGoneBelow = -50;
  /// Newtons per second of the pull down while it falls.
  static constexpr float kPull = 1000;

  /// The floor piece's body and its collider.
  engine::Handle<engine::Rigidbody> rg;
  engine::Handle<engine::Collider> coll;

  bool Fallen() const { return fallen; }

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  void OnStep() override;

 private:
  PlayerVolume volume;
  bool fallen = false;
};

}  // namespace Lumo

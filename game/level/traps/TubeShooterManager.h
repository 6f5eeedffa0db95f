// Two wall tubes that, once the player has come in, shoot bullets from the scene's pool in a
// repeating pattern: the first after `timerShot` seconds, then one entry every `interval`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerVolume.h"

namespace Lumo {

class TubeShooterManager : public engine::Component {
 public:
  enum class ShootMode : int32_t { Left = 0, Right = 1, Both = 2 };

  /// The muzzles; a shot leaves along the muzzle's forward axis.
  engine::Handle<engine::Node> leftTubes;
  engine::Handle<engine::Node> rightTubes;
  float interval = 2;
  /// Launch impulse.
  float force = 10;
  int32_t leftIndex = 0;
  int32_t rightIndex = 0;
  /// Position in `pattern`.
  int32_t modeIndex = 0;
  std::vector<ShootMode> pattern = {ShootMode::Left, ShootMode::Right, ShootMode::Both};
  /// Seconds before the first shot.
  float timerShot = 0;
  /// The shooter has been started.
  bool isShot = false;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  /// One entry of the pattern, then on to the next.
  void ShootNext();
  /// A bullet from the pool at the muzzle, at rest, then kicked along the muzzle's forward axis.
  void Shoot(engine::Node* muzzle);

 private:
  PlayerVolume volume;
  bool warnedNoPool = false;
};

}  // namespace Lumo

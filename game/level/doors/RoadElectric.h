// The powered platform: a charged hand sends it to its far end and straight back, carrying the
// player on it step by step.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/hands/HandInteractive.h"
#include "game/player/PlayerVolume.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Lumo {

class RoadElectric : public HandInteractive {
 public:
  engine::Handle<engine::Rigidbody> rBody;
  engine::Handle<engine::Node> From;
  engine::Handle<engine::Node> To;
  /// Units per second.
  float moveSpeed = 2;
  /// The player's body while the player is on the platform.
  engine::Handle<engine::Rigidbody> playerBody;
  float Range = 0;
  /// Seconds into the current leg.
  float timer = 0;
  engine::Vec3 lastPos{0.0f};
  engine::Vec3 vD{0.0f};
  /// 0 at rest, 1 riding to `To`, -1 riding back.
  int32_t dMoving = 0;

  /// A charged hand starts a ride from rest; every hand goes home.
  void OnInteractive(ControlHand& c) override;
  void OnStart() override;
  void OnStep() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  engine::Vec3 PlatformPosition();
  PlayerVolume playerInside;
};

}  // namespace Lumo

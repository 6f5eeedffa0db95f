// One monster of the cat room: out of its hole for a few seconds, hit by a grab hand or sunk back.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/hands/HandInteractive.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Lumo {

class CatMiniGameSpawner;

/// Main thread only.
class CatMiniGame : public HandInteractive {
 public:
  static constexpr float SinkTime = 0.3f;

  engine::Handle<CatMiniGameSpawner> spawner;
  /// Reported to the spawner when the monster sinks (set in the template).
  bool isHit = false;
  /// Sinking: a hand arriving now only comes home.
  bool ended = false;
  engine::Handle<engine::Collider> coll;
  /// The hand hint, shown on the game's first monster.
  engine::Handle<engine::Node> iconHand;

  void Init(CatMiniGameSpawner& owner, bool isFirst);
  void OnInteractive(ControlHand& c) override;
  /// Sinks the monster unless it is already sinking (its time out is up).
  void EndIfNotHit();
  /// Sinks back into the hole, then reports and goes.
  void EndNow();
  /// A hand has hit it: it goes at the end of this frame.
  bool IsTaken() const { return taken; }

 private:
  bool taken = false;
};

}  // namespace Lumo

// The cat room: walking in closes it (trap walls, their colliders and the kill zone come on) and
// raises its floor, then the game begins; a lost round lowers the floor, a won game opens the room
// and raises the exit door, and a lost game starts again.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Lumo {

class MiniGameCheck : public engine::Component {
 public:
  static constexpr float GroundStep = 0.8f;
  static constexpr float GroundTime = 1.0f;
  static constexpr float DoorRise = 3.0f;
  static constexpr float DoorTime = 1.5f;

  // Scene fields.
  std::vector<engine::Handle<engine::Node>> listTrap;
  std::vector<engine::Handle<engine::Node>> listTrapColl;
  /// The room's start marker, hidden once the game has begun.
  engine::Handle<engine::Node> vsual;
  /// The movable floor (a kinematic body).
  engine::Handle<engine::Node> nGround;
  /// The kill zone under the floor, on while the room is closed.
  engine::Handle<engine::Node> nDeadZone;
  engine::Handle<engine::Node> nDoor;

  // State.
  bool isStart = false;
  /// The player has walked in; the room closes once.
  bool isClosed = false;

  void OnTriggerBegin(engine::Collider& other) override;
  /// Closes the room and raises the floor; the game starts when the floor is up.
  void Close();
  /// Lowers the floor by one step, then calls `action`.
  void LoseRound(std::function<void()> action);
  /// The game starts over from its title; the floor stays where it is.
  void LoseGame();
  /// Opens the room for good and raises the exit door.
  void WinGame();

 private:
  void MoveGround(float dy, std::function<void()> then);
  engine::TweenHandle groundMove;
};

}  // namespace Lumo

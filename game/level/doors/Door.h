// The door family's base: a door a grab hand opens. The plain door simply goes away; the push,
// scan and powered doors build on OpenDoor and DoneOpenDoor. A hand icon asks for a hand while
// the player is near a closed door.
#pragma once

#include "engine/core/Object.h"
#include "game/hands/HandInteractive.h"
#include "game/player/PlayerVolume.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Lumo {

class Door : public HandInteractive {
 public:
  /// The door, or its first panel.
  engine::Handle<engine::Node> nDoor;
  /// Asks the player to use a hand here; shown while the player is near the closed door.
  engine::Handle<engine::Node> nIconHand;
  /// Blocks the way; off while the door is open.
  engine::Handle<engine::Collider> colDoor;
  /// Seconds of the opening motion, for doors that move.
  float timeOpen = 1;
  bool isOpen = false;

  /// The hand's arrival opens the door.
  void OnInteractive(ControlHand& c) override;
  /// The plain door hides itself and is done at once.
  virtual void OpenDoor();
  /// Open for good: icon hidden, way free, the hand sent home.
  virtual void DoneOpenDoor();
  /// A collider of the player came into the door's trigger, or the last one left it.
  virtual void OnPlayerEnter();
  virtual void OnPlayerLeave();

  /// A hand arriving while the door opens or stands open goes home and changes nothing; the
  /// hand that began the opening is the one sent home when it is done.
  bool IsBusy() const override { return opening || isOpen; }

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  /// True from the start of an opening that takes time until DoneOpenDoor.
  bool opening = false;
  /// True while the hand that arrived last carries a charge.
  bool HandCharged() const;
  /// The sound of a powered door opening.
  static void PlayElecDoorOpen();

 private:
  PlayerVolume playerInside;
};

}  // namespace Lumo

// A door opened with an on-screen button (or E) while the player stands next to it: the leaf
// swings open as the player plays the opening move.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/timer/ManagerTimer.h"
#include "game/player/PlayerVolume.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Lumo {

class EasyButton;
class Unit;

/// On a trigger volume beside the door. Main thread only.
class DoorControl : public engine::Component {
 public:
  static constexpr const char* DONE = "Done";
  /// Seconds the player's opening move holds the controls.
  static constexpr float MoveTime = 0.5f;
  /// Seconds of the swing.
  static constexpr float SwingTime = 1;

  /// The button's node (its EasyButton is looked up when needed): the HUD's door button.
  engine::Handle<engine::Node> btnOpenDoor;
  /// The leaf that swings.
  engine::Handle<engine::Node> door;
  /// A hint, hidden once the door opens.
  engine::Handle<engine::Node> nTut;
  /// The leaf's open yaw, local degrees.
  float pos = 90;
  engine::Handle<Unit> unit;
  bool isOpen = false;

  void OpenDoor();
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  /// E presses the button while it shows.
  void OnFrame() override;

 private:
  void ShowButton(bool on);
  EasyButton* Button() const;
  PlayerVolume playerInside;
  engine::TweenHandle swing;
  std::unique_ptr<ManagerTimer> doneTimers;
};

}  // namespace Lumo

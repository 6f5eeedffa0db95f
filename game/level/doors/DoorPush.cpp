// DoorPush: the rise.
#include "game/level/doors/DoorPush.h"

#include "engine/tween/TransformTweens.h"

namespace Lumo {

// Swaps the red button node for the green one, starts the door rising by valueMove and calls
// DoneOpenDoor without waiting for the rise.
void DoorPush::OpenDoor() {
  if (engine::Node* red = btnRed.Get()) red->SetActive(false);
  if (engine::Node* green = btnGreen.Get()) green->SetActive(true);
  if (engine::Node* door = nDoor.Get()) {
    rise.Kill();
    rise = engine::tween::LocalMove(*door, door->LocalPosition() + engine::Vec3(0, valueMove, 0), timeOpen);
  }
  PlayElecDoorOpen();
  DoneOpenDoor();
}

}  // namespace Lumo

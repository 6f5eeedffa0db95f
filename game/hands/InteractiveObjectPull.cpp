// InteractiveObjectPull: the yank.
#include "game/hands/InteractiveObjectPull.h"

#include "engine/physics/Rigidbody.h"
#include "game/hands/ControlHand.h"
#include "game/unit/UnitSignal.h"

namespace Lumo {

// Makes the object's body dynamic, wakes it and gives it a single impulse towards the node that
// carries the ControlHand, then sends the hand home without waiting for the object.
engine::Rigidbody* InteractiveObjectPull::Body() { return Cached(rBody); }

void InteractiveObjectPull::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  if (engine::Rigidbody* body = Body()) {
    body->isKinematic = false;
    body->WakeUp();
    body->AddForce(Normalised(c.GetNode().Position() - GetNode().Position()) * Power, engine::ForceMode::Impulse);
  }
  DoneInteractive();
}

}  // namespace Lumo

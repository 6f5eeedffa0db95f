// HandInteractive: the shared first step of every interaction and the hand's way home.
#include "game/hands/HandInteractive.h"

#include "game/hands/ControlHand.h"

namespace Lumo {

void HandInteractive::OnInteractive(ControlHand& c) {
  controlHand = &c;
  engine::Node* grip = InteractivePoint.Get();
  engine::Node* hand = c.Hand.Get();
  if (grip != nullptr && hand != nullptr) hand->SetPosition(grip->Position());
}

void HandInteractive::DoneInteractive() {
  if (ControlHand* c = controlHand.Get()) c->HandReturn();
}

}  // namespace Lumo

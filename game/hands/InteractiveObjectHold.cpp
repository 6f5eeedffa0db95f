// InteractiveObjectHold and Pin: taken into the hand.
#include "game/hands/InteractiveObjectHold.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/ControlHand.h"

namespace Lumo {

// Taking an object runs in order: the base step records the hand, the body turns kinematic, the
// hand's `something` is set for a later put-down, the node goes under HandPoint, and only then
// does DoneInteractive start the trip home. Pin adds its own switches afterwards.
engine::Rigidbody* InteractiveObjectHold::Body() { return Cached(rBody); }

void InteractiveObjectHold::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  if (engine::Node* tut = handTut.Get()) tut->SetActive(false);
  if (engine::Rigidbody* body = Body()) body->isKinematic = true;
  c.something = this;
  if (engine::Node* point = c.HandPoint.Get()) {
    GetNode().SetParent(point, false);
    GetNode().SetLocalPose(engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  DoneInteractive();
}

void Pin::OnInteractive(ControlHand& c) {
  InteractiveObjectHold::OnInteractive(c);
  if (engine::Node* fx = ps.Get()) fx->SetActive(false);
  if (engine::Collider* col = box.Get()) col->SetEnabled(false);
}

}  // namespace Lumo

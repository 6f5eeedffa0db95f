// Putting down, and the two sockets.
#include "game/hands/InteractiveObjectPlace.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/ControlHand.h"
#include "game/hands/InteractiveObjectHold.h"

namespace Lumo {

// Putting down first empties the hand's `something`, then makes the thing non-kinematic and
// detaches it, and finally lets the virtual DoSomething decide where it stays. A socket fixes it
// again by parenting it to placeAttach and turning it kinematic. The pin and valve sockets run
// that shared step before they switch their own scene nodes and colliders.
void InteractiveObjectPlace::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  if (InteractiveObjectHold* thing = c.something.Get()) {
    // The hand lets go: a later put-down must not pull this out of wherever it ends up.
    c.something = nullptr;
    if (engine::Rigidbody* body = thing->Body()) body->isKinematic = false;
    thing->GetNode().SetParent(nullptr, true);
    DoSomething(*thing);
  }
  DoneInteractive();
}

void InteractiveObjectPlace::DoSomething(InteractiveObjectHold& /*thing*/) {}

void SocketPlace::DoSomething(InteractiveObjectHold& thing) {
  engine::Node* socket = placeAttach.Get();
  // With no socket node the thing stays loose, as OnInteractive left it, yet the derived places
  // still carry out their own switches.
  if (socket == nullptr) return;
  engine::Node& n = thing.GetNode();
  n.SetPosition(socket->Position());
  n.SetEulerAngles(socket->EulerAngles() + offset);
  n.SetParent(socket, true);
  if (engine::Rigidbody* body = thing.Body()) body->isKinematic = true;
}

void PinAttach::DoSomething(InteractiveObjectHold& thing) {
  SocketPlace::DoSomething(thing);
  if (engine::Node* icon = iconTutHand.Get()) icon->SetActive(true);
  if (engine::Collider* step = box.Get()) step->SetEnabled(true);
  if (auto* pin = dynamic_cast<Pin*>(&thing)) {
    if (engine::Collider* own = pin->box.Get()) own->SetEnabled(false);
  }
}

void ObjectValveAttach::DoSomething(InteractiveObjectHold& thing) {
  SocketPlace::DoSomething(thing);
  if (engine::Node* n = poison.Get()) n->SetActive(false);
  if (engine::Node* n = iconWarning.Get()) n->SetActive(false);
}

}  // namespace Lumo

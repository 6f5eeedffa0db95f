// IronStair: the one slide into place.
#include "game/hands/IronStair.h"

#include "engine/tween/TransformTweens.h"
#include "game/hands/ControlHand.h"

namespace Lumo {

// Slides the stair once with a tween while the hand rides as a child of the grip point. isMove is
// set as the slide starts, so a later hand is turned away before it can replace controlHand. The
// tween's completion calls DoneInteractive, which frees the hand and then starts its return.
void IronStair::OnInteractive(ControlHand& c) {
  if (!canMove || isMove) {
    // Only this hand goes home; whatever the stair did before keeps its own.
    c.HandReturn();
    return;
  }
  HandInteractive::OnInteractive(c);
  engine::Node* hand = c.Hand.Get();
  if (engine::Node* grip = InteractivePoint.Get(); grip != nullptr && hand != nullptr) hand->SetParent(grip, true);
  isMove = true;
  engine::Handle<IronStair> self(this);
  slide = engine::tween::Move(GetNode(), GetNode().Position() + target, SlideTime)
              .SetEase(engine::Ease::InOutQuad)
              .OnComplete([self] {
                if (IronStair* s = self.Get()) s->DoneInteractive();
              });
}

void IronStair::DoneInteractive() {
  ControlHand* c = controlHand.Get();
  engine::Node* hand = c != nullptr ? c->Hand.Get() : nullptr;
  // A hand that no longer hangs on the grip is not detached here.
  if (hand != nullptr && InteractivePoint.Get() != nullptr && hand->Parent() == InteractivePoint.Get()) {
    hand->SetParent(nullptr, true);
  }
  HandInteractive::DoneInteractive();
}

}  // namespace Lumo

// The pick-up that unlocks a grab hand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class LogicTutorial;

/// A trigger the player walks into: it raises the stored hand status, shows the hands, opens the
/// hand hint and goes away. Colliders whose parent carries no hands are ignored.
class HandObject : public engine::Component {
 public:
  bool isCollect = false;
  bool isLeft = true;
  /// Shown with the hint: the level's own pointer to what to do next.
  engine::Handle<engine::Node> tutHand;
  /// The tutorial panel; the scene's first one when not set.
  engine::Handle<LogicTutorial> logic;

  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace Lumo

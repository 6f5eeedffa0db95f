// Objects a hand takes and carries home: any loose object, and the pin that fits a socket.
#pragma once

#include "engine/core/Object.h"
#include "game/hands/HandInteractive.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Lumo {

class InteractiveObjectHold : public HandInteractive {
 public:
  /// Its own body, looked up on first use.
  engine::Handle<engine::Rigidbody> rBody;
  /// A hint hidden once the object is taken.
  engine::Handle<engine::Node> handTut;

  /// Taken: hint hidden, body kinematic, held at the hand's HandPoint; the hand returns with it.
  void OnInteractive(ControlHand& c) override;
  engine::Rigidbody* Body();
};

class Pin : public InteractiveObjectHold {
 public:
  /// An effect hidden once the pin is taken.
  engine::Handle<engine::Node> ps;
  /// The pin's own collider, off while it is carried and once it is socketed.
  engine::Handle<engine::Collider> box;

  void OnInteractive(ControlHand& c) override;
};

}  // namespace Lumo

// Places a hand puts down what it carries: anywhere, a pin socket, a valve socket.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/hands/HandInteractive.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Lumo {

class InteractiveObjectHold;

class InteractiveObjectPlace : public HandInteractive {
 public:
  /// Puts down what the hand took last (it falls free, and the hand no longer holds it), then
  /// DoSomething; an empty hand only goes home.
  void OnInteractive(ControlHand& c) override;
  /// What the place does with the thing put down; nothing here.
  virtual void DoSomething(InteractiveObjectHold& thing);
};

/// A socket: the thing is fixed at `placeAttach`, turned by its orientation plus `offset`.
class SocketPlace : public InteractiveObjectPlace {
 public:
  engine::Handle<engine::Node> placeAttach;
  /// Euler degrees added to the socket's orientation.
  engine::Vec3 offset{0.0f};

  void DoSomething(InteractiveObjectHold& thing) override;
};

class PinAttach : public SocketPlace {
 public:
  /// Shown once a pin is in.
  engine::Handle<engine::Node> iconTutHand;
  /// What the pin switches on: enabled once a pin is in.
  engine::Handle<engine::Collider> box;

  void DoSomething(InteractiveObjectHold& thing) override;
};

class ObjectValveAttach : public SocketPlace {
 public:
  /// Both hidden once a valve is in.
  engine::Handle<engine::Node> poison;
  engine::Handle<engine::Node> iconWarning;

  void DoSomething(InteractiveObjectHold& thing) override;
};

}  // namespace Lumo

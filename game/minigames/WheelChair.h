// A wheelchair parked at the top of a slope: a grab hand sets it rolling, it is pushed towards the
// world's -z along the ground under it for good, and a "Finish" volume breaks the barrier it meets.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "game/hands/HandInteractive.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace Lumo {

/// Main thread only.
class WheelChair : public HandInteractive {
 public:
  static constexpr float HandRideTime = 1.0f;
  static constexpr float GroundProbe = 0.1f;
  static constexpr float BrokenDelay = 0.2f;

  // Scene fields.
  /// The chair's body: kinematic until the first push.
  engine::Handle<engine::Rigidbody> rb;
  float initForce = 10;
  float increaseForce = 2;
  std::vector<engine::Handle<engine::Node>> listWoodenBar;
  std::vector<engine::Handle<engine::Node>> listBroken;
  engine::Handle<engine::ParticleSystem> smoke;
  /// When set, a "Finish" volume breaks nothing.
  bool isTrigger = false;

  // State.
  bool isConnect = false;
  /// The grip point the last hand rode on.
  engine::Handle<engine::Node> test;
  /// The push of the last physics step (zero before the first).
  engine::Vec3 lastPush{0.0f};

  void OnInteractive(ControlHand& c) override;
  /// The first push: the body goes dynamic and is shoved along -z.
  void AddForceChair();
  /// The push for a chair standing on ground with normal `normal` (or on none).
  static engine::Vec3 PushFor(const engine::Vec3* normal, float strength);
  /// The bars go, the smoke plays and the broken pieces come.
  void Crash();

  void OnStep() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Routine Break();
};

}  // namespace Lumo

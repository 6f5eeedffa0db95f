// A harmless wanderer: it walks straight ahead and picks a new random heading whenever something
// stands within a sphere sweep in front of its face.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsQuery.h"

namespace Lumo {

class QuaiDiLungTung : public engine::Component {
 public:
  static constexpr float SweepRadius = 0.5f;
  static constexpr float SweepLength = 1.0f;

  // Scene fields.
  /// The point at its front the sweep starts from; when not set, the child named "nFace".
  engine::Handle<engine::Node> nFace;
  /// Metres per second.
  float Speed = 1;
  /// A point for the scene to keep with the wanderer; its behaviour does not use it.
  engine::Vec3 v{0.0f};

  engine::RaycastHit raycastHit;
  /// The heading, horizontal.
  engine::Vec3 vMove{0.0f, 0.0f, 1.0f};
  /// The heading's angle in radians, from the x axis towards z.
  float r = 0;

  engine::Node* Face();
  /// A uniformly random heading.
  void PickHeading();

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace Lumo

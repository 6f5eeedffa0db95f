// A place on the ground where walkers appear or that they walk to: a disc (Cylinder) or a
// rectangle (Cube) around the node, whose random points are brought down onto the ground.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/bots/AreaType.h"

namespace Lumo {

class Area : public engine::Component {
 public:
  // Scene fields.
  AreaType Type = AreaType::Cylinder;
  /// The disc's radius.
  float Radius = 2;
  /// The rectangle's extent along x.
  float Width = 1;
  /// The rectangle's extent along z.
  float Height = 1;

  /// The last downward ray's hit.
  engine::RaycastHit raycastHit;
  /// The mask of the layer "Ground".
  static engine::LayerMask GroundMask();

  /// A random ground point of the area: a random point of its shape brought down onto "Ground",
  /// or the ground under the area's own position when the navigation mesh is not within 0.1 of
  /// the first. Areas stand at most 2 above ground; with no ground below the result means nothing.
  virtual engine::Vec3 GetPosition();

  /// The point of the shape before it is brought down, from two uniform numbers in [0, 1).
  engine::Vec3 ShapePoint(float u, float w) const;

 private:
  bool CastDown(const engine::Vec3& from);
};

}  // namespace Lumo

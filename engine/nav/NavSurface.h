// Marks a box or a plane as navigation geometry: walkable floor of an area type, or an obstacle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavSurface : public Component {
 public:
  /// Box size in the node's local space, centred on `center`; a zero height makes a plane.
  Vec3 size{1.0f, 0.0f, 1.0f};
  Vec3 center{0.0f};
  /// False: the geometry blocks agents instead of carrying them.
  bool walkable = true;
  /// The area type (0..15) of walkable surfaces.
  int area = 0;

  /// World-space triangles of the shape (three vertices each), outward faces counter-clockwise
  /// seen from outside.
  void AppendTriangles(std::vector<Vec3>& out) const;

  /// Makes sure the world's NavSystem exists, so the scene that holds this surface bakes on activation.
  void OnCreate() override;
};

}  // namespace engine

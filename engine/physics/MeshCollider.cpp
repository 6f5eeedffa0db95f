// Mesh collider data: replacing the mesh and checking it before Bullet reads it.
#include "engine/physics/MeshCollider.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

// Replaces a mesh collider's triangles and checks them; SetMesh raises the revision that Shape()
// reports, so a swapped mesh shows as a change even at the same size.
void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  ++revision;
}

// Stops at the first fault found; an empty mesh has none and passes.
std::string MeshCollider::Validate() const {
  if (indices.size() % 3 != 0) return fmt::format("{} indices is not a whole number of triangles", indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    // With 4 vertices, indices 0 to 3 pass and 4 fails.
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
      return fmt::format("index {} is {}, but there are {} vertices", i, indices[i], vertices.size());
    }
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return fmt::format("vertex {} is not finite", i);
  }
  return {};
}

}  // namespace engine

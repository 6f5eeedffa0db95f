// Line points in world space.
#include "engine/render/LineRenderer.h"

#include "engine/core/Assert.h"

namespace engine {

// Writes single points of the line and hands out the whole line in world space; points kept in the
// node's space are transformed anew at each WorldPoints call.
void LineRenderer::SetPosition(size_t index, const Vec3& point) {
  VEXA_ASSERT(index < points.size(), "SetPosition past the line's point count; call SetPositionCount first");
  points[index] = point;
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  if (useWorldSpace) return points;
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (const Vec3& p : points) out.push_back(GetNode().TransformPoint(p));
  return out;
}

}  // namespace engine

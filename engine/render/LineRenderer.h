// A line through two or more points, drawn as a flat band of `width` facing the camera
// (the hand cables).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  /// In the node's space unless `useWorldSpace`.
  std::vector<Vec3> points;
  bool useWorldSpace = false;
  float width = 0.05f;
  Color color{1, 1, 1, 1};

  void SetPositionCount(size_t count) { points.resize(count, Vec3(0)); }
  size_t PositionCount() const { return points.size(); }
  void SetPosition(size_t index, const Vec3& point);
  /// The points in world space.
  std::vector<Vec3> WorldPoints() const;
};

}  // namespace engine

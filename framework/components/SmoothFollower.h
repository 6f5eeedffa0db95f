// Small followers and layout helpers: a smoothed follow, depth from height, and two
// settings-only components that scenes carry.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Lumo {

/// After the other frame calls, eases a smoothed point `p` towards the target and the node
/// towards `p` on the axes that are switched on.
class SmoothFollower : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  bool X = true;
  bool Y = true;
  bool Z = true;
  float accel = 1;
  float speed = 1;
  engine::Vec3 p{0};

  void OnAfterFrame() override;
};

/// Each frame keeps x and y of the node and sets z to y / 100.
class UpdateLayerOrder2D : public engine::Component {
 public:
  void OnFrame() override;
};

/// Settings only.
class LayerOrder2D : public engine::Component {
 public:
  bool Update = false;
  float Z = 1;
};

/// Settings only.
class SnapToScene : public engine::Component {
 public:
  float d = 1;
  bool update = true;
};

}  // namespace Lumo

// A light: directional (the sun, along its node's forward, with switchable shadows) or point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
 public:
  /// "lightType" in scene files: 0 directional, 1 point.
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  /// Point lights: distance at which they fade to nothing.
  float range = 10;
  /// Directional lights: casts shadows when the quality level allows them.
  bool shadows = false;
};

}  // namespace engine

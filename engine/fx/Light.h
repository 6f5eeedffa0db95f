// A light's state: kind, colour, intensity, range and shadows; the component's enable switch turns
// it on and off. The renderer reads it; gameplay may fade it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class LightKind { Point = 0, Directional = 1, Spot = 2 };

class Light : public Component {
 public:
  LightKind kind = LightKind::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;
  /// Full cone angle of a spot light, in degrees.
  float spotAngle = 30.0f;
  bool shadows = false;

  /// Colour times intensity, what a lit surface receives at full strength (black when disabled).
  Color Radiance() const;
};

}  // namespace engine

// Scene-wide look (ambient light, fog) and the quality levels the graphics step-down moves through.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.65f, 0.7f, 1};
  /// Linear fog: none before fogStart, full at fogEnd (world units from the camera).
  float fogStart = 20;
  float fogEnd = 80;
};

/// One quality level: what it costs and what it shows.
struct QualityLevel {
  std::string name;
  /// 0: no shadows.
  int shadowMapSize = 0;
  /// How far from the camera shadows reach.
  float shadowDistance = 30;
};

}  // namespace engine

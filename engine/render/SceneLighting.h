// Sets the scene's look (ambient light and fog) on the renderer when the scene starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Put on one node of a scene.
class SceneLighting : public Component {
 public:
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.65f, 0.7f, 1};
  float fogStart = 20;
  float fogEnd = 80;
  void OnActivate() override;
};

}  // namespace engine

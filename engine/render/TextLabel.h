// Text shown in the world (names over heads, signs), drawn facing the camera.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TextLabel : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  /// Height of a line in world units.
  float size = 0.5f;
  /// Turned towards the camera; false: lies in the node's XY plane facing -z.
  bool billboard = true;
};

}  // namespace engine

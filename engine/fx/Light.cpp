// Light: derived values for the renderer.
#include "engine/fx/Light.h"

namespace engine {

Color Light::Radiance() const {
  if (!IsActiveAndEnabled()) return Color(0, 0, 0, 1);
  return Color(Vec3(color) * intensity, 1.0f);
}

}  // namespace engine

// Billboard particles. The particle state is simulated by the effects library (ParticleSystem)
// and read here through ParticleSource.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleSource.h"

namespace engine {

class ParticleRenderer : public Component {
 public:
  /// Content key of an image; "" draws soft round dots.
  std::string texture;
  /// Added light (sparks, fire) rather than blended by alpha (smoke).
  bool additive = false;
  /// Multiplies every particle's colour.
  Color tint{1, 1, 1, 1};

  /// The source on this node, or null.
  const ParticleSource* Source() const { return GetNode().GetComponent<ParticleSource>(); }
};

}  // namespace engine

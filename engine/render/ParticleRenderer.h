// Billboard particles. The particle state is simulated elsewhere (the effects library); it is
// read here through ParticleSource, which a simulating component implements alongside Component.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct ParticleView {
  Vec3 position{0};
  /// World units across.
  float size = 0.1f;
  Color color{1, 1, 1, 1};
  /// Degrees about the view axis.
  float rotation = 0;
};

/// Read-only access to live particles, in world space. Implemented by the component that
/// simulates them, on the same node as the ParticleRenderer.
class ParticleSource {
 public:
  virtual ~ParticleSource() = default;
  virtual size_t ParticleCount() const = 0;
  virtual ParticleView Particle(size_t index) const = 0;
};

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

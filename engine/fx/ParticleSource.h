// The read-only face of live particles that the renderer draws.
#pragma once

#include <cstddef>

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

/// Live particles in world space, implemented by the component that simulates them; a
/// ParticleRenderer on the same node draws them.
class ParticleSource {
 public:
  virtual ~ParticleSource() = default;
  virtual size_t ParticleCount() const = 0;
  virtual ParticleView Particle(size_t index) const = 0;
};

}  // namespace engine

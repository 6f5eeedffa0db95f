// A capsule collider: `height` is the full length including both caps, along `direction`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  /// 0 x, 1 y, 2 z.
  int direction = 1;
  ShapeParams Shape() const override {
    ShapeParams p;
    p.kind = ShapeKind::Capsule;
    p.radius = radius;
    p.height = height;
    p.axis = direction;
    return p;
  }
};

}  // namespace engine

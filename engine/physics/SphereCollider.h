// A sphere collider; the node's largest scale axis scales its radius.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeParams Shape() const override {
    ShapeParams p;
    p.kind = ShapeKind::Sphere;
    p.radius = radius;
    return p;
  }
};

}  // namespace engine

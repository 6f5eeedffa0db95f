// A box collider: full edge lengths along the node's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};
  ShapeParams Shape() const override {
    ShapeParams p;
    p.kind = ShapeKind::Box;
    p.size = size;
    return p;
  }
};

}  // namespace engine

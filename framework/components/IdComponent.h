// The base of scene components that carry an integer data id set in the scene.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class IdComponent : public engine::Component {
 public:
  int ID = 0;
};

/// An effect that pooled lists pick by id; the base shows and hides nothing.
class Fx : public IdComponent {
 public:
  virtual void Init() {}
  virtual void Hide() {}
};

}  // namespace Lumo

// A conveyor belt's look: its texture scrolls with the game's time. It carries nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace Lumo {

class ConveyorBelt : public engine::Component {
 public:
  /// Texture lengths per second.
  float scrollSpeed = 0.5f;
  engine::Handle<engine::Material> mat;

  void OnFrame() override;
};

}  // namespace Lumo

// Registration of the animation components.
#include "engine/anim/AnimComponents.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Registers both animation components by name in the global registry; finding "Animator" there
// stands for both, so a repeated call returns before it registers anything twice.
void RegisterAnimComponents() {
  auto& registry = ComponentRegistry::Global();
  if (registry.Find("Animator") != nullptr) return;
  registry.Register<Animator>("Animator")
      .Field("graph", &Animator::graph)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("speed", &Animator::speed);
  registry.Register<AnimationEvents>("AnimationEvents");
}

}  // namespace engine

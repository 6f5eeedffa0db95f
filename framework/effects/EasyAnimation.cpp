// The random-phase start.
#include "framework/effects/EasyAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "framework/util/Ez.h"

namespace Lumo {

// Cross-fades the object's Animator into the state named by `clip` at a random offset. The state's
// length comes from the animator's graph; without a graph or a matching state it stays 0 and
// playback starts at the beginning.
void EasyAnimation::OnStart() {
  auto* animator = GetComponent<engine::Animator>();
  if (animator == nullptr || clip.empty()) return;
  float length = 0;
  if (const engine::AnimatorGraph* graph = animator->Graph()) {
    for (const auto& state : graph->states) {
      if (state.name == clip) length = state.length;
    }
  }
  // The random fraction is scaled to seconds: 0.25 in a 2-second state starts at 0.5.
  animator->CrossFadeInFixedTime(clip, mixTime, Ez::Random(0.0f, 1.0f) * length);
}

}  // namespace Lumo

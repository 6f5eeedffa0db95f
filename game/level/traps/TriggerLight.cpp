// TriggerLight: the lights in turn.
#include "game/level/traps/TriggerLight.h"

#include "engine/core/Routine.h"

namespace Lumo {
namespace {

// Lights the nodes in list order, started by the player's first entry; isActive then blocks a
// second run. The list is taken by value because the routine outlives the call that starts it. A
// missing light still takes its 0.3 s.
engine::Routine LightsOneByOne(std::vector<engine::Handle<engine::Node>> lights) {
  for (const auto& light : lights) {
    if (engine::Node* n = light.Get()) n->SetActive(true);
    co_await engine::Seconds(TriggerLight::kStep);
  }
}

}  // namespace

void TriggerLight::OnTriggerBegin(engine::Collider& other) {
  if (!volume.Enter(other) || isActive) return;
  isActive = true;
  StartRoutine(LightsOneByOne(listLight), "Lights");
}

void TriggerLight::OnTriggerEnd(engine::Collider& other) { volume.Exit(other); }

}  // namespace Lumo

// Registration of the behaviour-tree components.
#include "engine/bt/BtComponents.h"

#include "engine/bt/BehaviourAgent.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Adds the behaviour agent and its two scene-file fields to the global component registry,
// returning early when that name is already registered so that a repeated call changes nothing.
void RegisterBtComponents() {
  auto& registry = ComponentRegistry::Global();
  if (registry.Find("BehaviourAgent") != nullptr) return;
  registry.Register<BehaviourAgent>("BehaviourAgent")
      .Field("tree", &BehaviourAgent::tree)
      .Field("restartWhenDone", &BehaviourAgent::restartWhenDone);
}

}  // namespace engine

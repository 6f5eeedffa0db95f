// The event tracker for scenes (no scene fields: its services come from the world).
#include "tracking/RegisterTrackingComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "tracking/TrackingManager.h"

namespace Lumo {

void RegisterTrackingComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("TrackingManager") != nullptr) return;
  registry.Register<TrackingManager>("TrackingManager");
}

}  // namespace Lumo

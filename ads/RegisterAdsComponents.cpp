// The ad controller for scenes (it has no scene fields: its ids are settings), with the event
// tracker that stands beside it in the boot scene.
#include "ads/RegisterAdsComponents.h"

#include "ads/AdsController.h"
#include "engine/core/ComponentRegistry.h"
#include "tracking/RegisterTrackingComponents.h"

namespace Lumo {

void RegisterAdsComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  RegisterTrackingComponents();
  if (registry.Find("AdsController") != nullptr) return;
  registry.Register<AdsController>("AdsController");
}

}  // namespace Lumo

// The ad controller for scenes (it has no scene fields: its ids are settings).
#include "ads/RegisterAdsComponents.h"

#include "ads/AdsController.h"
#include "engine/core/ComponentRegistry.h"

namespace Lumo {

void RegisterAdsComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("AdsController") != nullptr) return;
  registry.Register<AdsController>("AdsController");
}

}  // namespace Lumo

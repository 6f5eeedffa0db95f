// The data library's scene components.
#include "framework/data/RegisterDataComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/data/DataUseInGame.h"

namespace Lumo {

// Puts DataUseInGame into the global component registry under that name; the lookup first makes a
// repeated call return without registering again.
void RegisterDataComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("DataUseInGame") != nullptr) return;
  registry.Register<DataUseInGame>("DataUseInGame");
}

}  // namespace Lumo

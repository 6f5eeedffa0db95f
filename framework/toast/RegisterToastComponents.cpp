// The toast banner's scene fields.
#include "framework/toast/RegisterToastComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/toast/ManagerToast.h"

namespace Lumo {

// Registers ManagerToast once under its name and binds its interface handles and maxWidth to
// fields. The queue and the routine id are run-time state and get no field.
void RegisterToastComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("ManagerToast") != nullptr) return;
  registry.Register<ManagerToast>("ManagerToast")
      .Field("canvas", &ManagerToast::canvas)
      .Field("layoutGroup", &ManagerToast::layoutGroup)
      .Field("layoutElement", &ManagerToast::layoutElement)
      .Field("txtContent", &ManagerToast::txtContent)
      .Field("maxWidth", &ManagerToast::maxWidth);
}

}  // namespace Lumo

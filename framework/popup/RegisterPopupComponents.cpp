// The popup components' scene fields.
#include "framework/popup/RegisterPopupComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/popup/ManagerPopup.h"
#include "framework/popup/Popup.h"

namespace Lumo {

// Binds the names of the popup manager and the base panel to their types and scene fields, and
// does nothing when ManagerPopup is already registered.
void RegisterPopupComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("ManagerPopup") != nullptr) return;
  registry.Register<ManagerPopup>("ManagerPopup").Field("nShadow", &ManagerPopup::nShadow);
  registry.Register<Popup>("Popup").Field("btnClose", &Popup::btnClose);
}

}  // namespace Lumo

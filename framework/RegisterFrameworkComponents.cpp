// The framework's components and their scene fields, in one place.
#include "framework/RegisterFrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/CoreGame.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/components/RegisterUtilityComponents.h"
#include "framework/input/EasyTouch.h"

namespace Lumo {

// Puts the framework's component types and CoreGame's scene fields into the global registry. The
// two helpers run on each call; the CoreGame lookup guards both registrations after it, so a
// repeated call adds neither again.
void RegisterFrameworkComponents() {
  RegisterUtilityComponents();
  RegisterInputWidgets();
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("CoreGame") != nullptr) return;
  registry.Register<CoreGame>("CoreGame")
      .Field("initSDK", &CoreGame::initSDK)
      .Field("dev", &CoreGame::dev)
      .Field("local", &CoreGame::local);
  registry.Register<MainThreadDispatcher>("MainThreadDispatcher");
}

}  // namespace Lumo

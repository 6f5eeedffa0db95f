// The splash for scene files: the scene it loads, and its load bar (optional).
#include "game/splash/RegisterSplashComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/splash/SplashScene.h"

namespace Lumo {

void RegisterSplashComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("SplashScene") != nullptr) return;
  registry.Register<SplashScene>("SplashScene")
      .Field("imgLoadBar", &SplashScene::imgLoadBar)
      .Field("sceneName", &SplashScene::sceneName);
}

}  // namespace Lumo

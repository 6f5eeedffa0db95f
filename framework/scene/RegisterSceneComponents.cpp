// The scene services' fields, and those of the toast, popup and sound managers.
#include "framework/scene/RegisterSceneComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/popup/RegisterPopupComponents.h"
#include "framework/scene/DontDestroyObject.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/scene/ResolutionFixer.h"
#include "framework/scene/SceneLoadScene.h"
#include "framework/sound/RegisterSoundComponents.h"
#include "framework/toast/RegisterToastComponents.h"

namespace Lumo {

// Enters the scene services in the global component registry, each under the name and with the
// fields given here, after calling the registration functions for toasts, popups and sound.
void RegisterServiceComponents() {
  RegisterToastComponents();
  RegisterPopupComponents();
  RegisterSoundComponents();
  auto& registry = engine::ComponentRegistry::Global();
  // ManagerLoading is registered first below, so its entry stands for the whole group and a
  // repeated call ends here without registering anything twice. The calls above run either way;
  // the sound one makes the same kind of check for itself.
  if (registry.Find("ManagerLoading") != nullptr) return;
  registry.Register<ManagerLoading>("ManagerLoading")
      .Field("canvasLoadScene", &ManagerLoading::canvasLoadScene)
      .Field("imgLoadScene", &ManagerLoading::imgLoadScene)
      .Field("LoadConnect", &ManagerLoading::LoadConnect)
      .Field("nError", &ManagerLoading::nError)
      .Field("txtError", &ManagerLoading::txtError)
      .Field("btnRetry", &ManagerLoading::btnRetry);
  // No fields: the component holds no data, and takes its target from ManagerScene::nextScene when
  // it starts.
  registry.Register<SceneLoadScene>("SceneLoadScene");
  registry.Register<DontDestroyObject>("DontDestroyObject");
  registry.Register<ResolutionFixer>("ResolutionFixer")
      .Field("canvasScaler", &ResolutionFixer::canvasScaler)
      .Field("screenWithStandard", &ResolutionFixer::screenWithStandard)
      .Field("screenHeightStandard", &ResolutionFixer::screenHeightStandard);
}

}  // namespace Lumo

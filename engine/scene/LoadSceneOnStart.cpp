// LoadSceneOnStart: one scene change through the scene manager.
#include "engine/scene/LoadSceneOnStart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Asks the SceneManager to load the named scene when the component starts; an empty name only logs
// a warning, and the registration below lets scene files set that name.
void LoadSceneOnStart::OnStart() {
  if (scene.empty()) {
    log::Warn("scene", "'{}': LoadSceneOnStart names no scene", GetNode().Path());
    return;
  }
  GetWorld().GetSystem<SceneManager>().LoadScene(scene);
}

void RegisterSceneComponents() {
  auto& registry = ComponentRegistry::Global();
  // Makes repeated calls harmless: the component is registered once.
  if (registry.Find("LoadSceneOnStart") != nullptr) return;
  registry.Register<LoadSceneOnStart>("LoadSceneOnStart").Field("scene", &LoadSceneOnStart::scene);
}

}  // namespace engine

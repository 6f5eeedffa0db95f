// The intermediate scene's hand-over to the next scene.
#include "framework/scene/SceneLoadScene.h"

#include "framework/data/GlobalData.h"
#include "framework/scene/ManagerScene.h"
#include "framework/sound/ManagerSound.h"

namespace Lumo {

void SceneLoadScene::OnStart() {
  // The channels come back with each attempt, since a retry's preparation stops them again.
  ManagerScene::LoadSceneByMode(ManagerScene::nextScene, [] {
    if (GlobalData::Music()) ManagerSound::ResumeMusic();
    if (GlobalData::Sound()) ManagerSound::ResumeSound();
  });
}

}  // namespace Lumo

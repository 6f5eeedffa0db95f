// The placeholder controller of the game scene.
#include "framework/scene/GameStandIn.h"

#include "framework/scene/ManagerLoading.h"

namespace Lumo {

void GameStandIn::OnStart() { ManagerLoading::HideLoadScene(1); }

}  // namespace Lumo

// LosePanelOpener: EVENT_END_GAME shows the panel.
#include "game/level/checkpoints/LosePanelOpener.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/core/ManagerEvent.h"

namespace Lumo {

void LosePanelOpener::OnStart() {
  ManagerEvent::RegEvent(EventCMD::EVENT_END_GAME, EventCallback::Of(this, &LosePanelOpener::Open));
}

void LosePanelOpener::Open() {
  engine::Node* p = panel.Get();
  if (p == nullptr || p->ActiveSelf()) return;
  // The panel is clicked, so the mouse no longer turns the camera.
  engine::Input& in = engine::Input::Of(GetWorld());
  if (in.MouseCaptured()) in.SetMouseCaptured(false);
  p->SetActive(true);
}

}  // namespace Lumo

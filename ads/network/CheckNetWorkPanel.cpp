// CheckNetWorkPanel: shown and hidden by the checker; its button asks again.
#include "ads/network/CheckNetWorkPanel.h"

#include "ads/network/NetworkController.h"
#include "engine/core/World.h"
#include "services/ScriptedUser.h"

namespace Lumo {

// Switches the panel's node on and off, and ties its close button to a new connection check whose
// result decides whether the panel returns.
void CheckNetWorkPanel::OnCreate() {
  engine::Handle<CheckNetWorkPanel> self(this);
  if (EasyButton* b = btnClose.Get()) {
    // The handle is looked up at each click, so a click after the panel is gone does nothing.
    b->act = [self] {
      if (CheckNetWorkPanel* p = self.Get()) p->CloseClick();
    };
  }
}

void CheckNetWorkPanel::Show() {
  GetNode().SetActive(true);
  services::ScriptedUser::Of(GetWorld()).Dismiss(engine::Handle<engine::Button>(btnClose.Get()));
}

void CheckNetWorkPanel::Hide() { GetNode().SetActive(false); }

// Also false after Show while a parent node is inactive.
bool CheckNetWorkPanel::IsShown() const { return GetNode().ActiveInHierarchy(); }

void CheckNetWorkPanel::CloseClick() {
  NetworkController::CheckNetworkIfAny();
  Hide();
}

}  // namespace Lumo

// CheckNetWorkPanel: shown and hidden by the checker; its button asks again.
#include "ads/network/CheckNetWorkPanel.h"

#include "ads/network/NetworkController.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/settings/GameSettings.h"

namespace Lumo {

void CheckNetWorkPanel::OnCreate() {
  engine::Handle<CheckNetWorkPanel> self(this);
  if (EasyButton* b = btnClose.Get()) {
    b->act = [self] {
      if (CheckNetWorkPanel* p = self.Get()) p->CloseClick();
    };
    wired = true;
  }
}

void CheckNetWorkPanel::OnStart() { shownFor = 0; }

void CheckNetWorkPanel::Show() {
  shownFor = 0;
  GetNode().SetActive(true);
}

void CheckNetWorkPanel::Hide() { GetNode().SetActive(false); }

bool CheckNetWorkPanel::IsShown() const { return GetNode().ActiveInHierarchy(); }

void CheckNetWorkPanel::CloseClick() {
  NetworkController::CheckNetworkIfAny();
  Hide();
}

void CheckNetWorkPanel::OnFrame() {
  if (!engine::Device::Headless() || !wired) return;
  if (engine::GameSettings::Global().GetString("services.user", "agree") == "none") return;
  shownFor += GetWorld().Time().unscaledDeltaTime;
  if (shownFor >= 1.0) {
    shownFor = 0;
    if (EasyButton* b = btnClose.Get()) b->Click();
  }
}

}  // namespace Lumo

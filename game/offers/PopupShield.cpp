// PopupShield: the claim and its grant.
#include "game/offers/PopupShield.h"

#include "ads/AdPlacement.h"
#include "framework/core/ManagerEvent.h"
#include "game/offers/BuffAds.h"

namespace Lumo {

void PopupShield::Show(std::function<void()> onNotShown) { ShowOf<PopupShield>("PopupShield", std::move(onNotShown)); }

void PopupShield::BtnShield_OnClick() { AskReward(AdPlacement::ShieldPopUp, &PopupShield::OnClaimShield); }

void PopupShield::OnClaimShield(bool ok) {
  if (!ok) return;
  ReportBuffReward(AdWhere::PopUpShield);
  // Before the slide-out: the hit component has the unit back on its feet when the close comes.
  ManagerEvent::RaiseEvent(EventCMD::EVENT_SHIELD_UP);
  Hide();
}

}  // namespace Lumo

// PopupJetpack: the claim and its grant.
#include "game/offers/PopupJetpack.h"

#include "ads/AdPlacement.h"
#include "framework/core/ManagerEvent.h"
#include "game/offers/BuffAds.h"

namespace Lumo {

// The claim button asks for a rewarded ad and passes OnActiveJetpack as the callback; only an ok
// result raises EVENT_JET_PACK, which PlayerGravity answers with a flight of 15 seconds.
void PopupJetpack::Show() { ShowOf<PopupJetpack>("PopupJetpack", {}); }

void PopupJetpack::ClaimJetpack() { AskReward(AdPlacement::JetpackPopUp, &PopupJetpack::OnActiveJetpack); }

void PopupJetpack::OnActiveJetpack(bool ok) {
  if (!ok) return;
  ReportBuffReward(AdWhere::PopUpJetPack);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_JET_PACK);
  Hide();
}

}  // namespace Lumo

// The offers' components and their scene fields.
#include "game/offers/RegisterOfferComponents.h"

#include "ads/RegisterAdsComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/RegisterFrameworkComponents.h"
#include "framework/popup/RegisterPopupComponents.h"
#include "game/offers/BuffPanel.h"
#include "game/offers/FirstUseItem.h"
#include "game/offers/PopupJetpack.h"
#include "game/offers/PopupShield.h"
#include "game/offers/TriggerJetFly.h"

namespace Lumo {

// Fills the global component registry with the offers' components and ties each scene field name
// to a member. The lookup of "PopupJetpack", the first name registered here, makes every later
// call return at once, so it can be called repeatedly. That entry therefore has to stay in step
// with the lookup: under another name the check would no longer notice an earlier run.
void RegisterOfferComponents() {
  auto& r = engine::ComponentRegistry::Global();
  if (r.Find("PopupJetpack") != nullptr) return;
  engine::RegisterUiComponents();
  RegisterFrameworkComponents();
  RegisterPopupComponents();
  RegisterAdsComponents();
  // btnClose and nContent are inherited through BuffPopup, yet each popup lists them itself, so a
  // new popup has to name them too.
  r.Register<PopupJetpack>("PopupJetpack")
      .Field("btnClose", &PopupJetpack::btnClose)
      .Field("nContent", &PopupJetpack::nContent)
      .Field("btnClaim", &PopupJetpack::btnClaim);
  r.Register<PopupShield>("PopupShield")
      .Field("btnClose", &PopupShield::btnClose)
      .Field("nContent", &PopupShield::nContent)
      .Field("btnClaimShield", &PopupShield::btnClaimShield);
  r.Register<FirstUseItem>("FirstUseItem")
      .Field("imgAdsShield", &FirstUseItem::imgAdsShield)
      .Field("imgAdsShoes", &FirstUseItem::imgAdsShoes)
      .Field("imgFreeShield", &FirstUseItem::imgFreeShield)
      .Field("imgFreeShoes", &FirstUseItem::imgFreeShoes)
      .Field("btnOpenDoor", &FirstUseItem::btnOpenDoor)
      .Field("btnScan", &FirstUseItem::btnScan)
      .Field("tutHand", &FirstUseItem::tutHand);
  r.Register<BuffPanel>("BuffPanel")
      .Field("playerGetHit", &BuffPanel::playerGetHit)
      .Field("nShield", &BuffPanel::nShield)
      .Field("nJetPack", &BuffPanel::nJetPack)
      .Field("btnClaimShield", &BuffPanel::btnClaimShield)
      .Field("btnClaimJetPack", &BuffPanel::btnClaimJetPack)
      .Field("btnCloseShoes", &BuffPanel::btnCloseShoes)
      .Field("btnCloseShield", &BuffPanel::btnCloseShield);
  // It has no fields to set: its only state is the list of colliders inside, built at run time.
  r.Register<TriggerJetFly>("TriggerJetFly");
}

}  // namespace Lumo

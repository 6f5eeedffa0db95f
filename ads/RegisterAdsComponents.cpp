// The ad layer's scene components: the controller (its ids are settings), the consent notice and
// the network check, with the event tracker that stands beside the controller in the boot scene.
#include "ads/RegisterAdsComponents.h"

#include "ads/AdsController.h"
#include "ads/network/CheckNetWorkPanel.h"
#include "ads/network/NetworkController.h"
#include "ads/policy/PopupGDPR.h"
#include "engine/core/ComponentRegistry.h"
#include "tracking/RegisterTrackingComponents.h"

namespace Lumo {

void RegisterAdsComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  RegisterTrackingComponents();
  if (registry.Find("AdsController") != nullptr) return;
  registry.Register<AdsController>("AdsController")
      .Field("popupGDPR", &AdsController::popupGDPR)
      .Field("SplashObj", &AdsController::SplashObj)
      .Field("objNotification", &AdsController::objNotification);
  registry.Register<PopupGDPR>("PopupGDPR")
      .Field("btnAgree", &PopupGDPR::btnAgree)
      .Field("btnNoAgree", &PopupGDPR::btnNoAgree)
      .Required("btnAgree", &PopupGDPR::btnAgree)
      .Required("btnNoAgree", &PopupGDPR::btnNoAgree);
  registry.Register<NetworkController>("NetworkController")
      .Field("netPanel", &NetworkController::netPanel)
      .Required("netPanel", &NetworkController::netPanel);
  registry.Register<CheckNetWorkPanel>("CheckNetWorkPanel")
      .Field("btnClose", &CheckNetWorkPanel::btnClose)
      .Required("btnClose", &CheckNetWorkPanel::btnClose);
}

}  // namespace Lumo

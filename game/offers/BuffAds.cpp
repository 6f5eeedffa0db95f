// The buffs' ad requests, and one log line per grant where the ad reports will hook in.
#include "game/offers/BuffAds.h"

#include "ads/AdsController.h"
#include "engine/core/Log.h"

namespace Lumo {

void AskBuffAd(const char* placement, std::function<void(bool)> answer) {
  AdsController* ads = AdsController::instance.Get();
  if (ads == nullptr) {
    engine::log::Warn("offers", "no ad controller: the buff at {} cannot be paid for", placement);
    return;
  }
  ads->ShowRewardedVideo(std::move(answer), {}, placement);
}

void ReportBuffReward(std::string_view adWhere) { engine::log::Info("offers", "buff granted for an ad at {}", adWhere); }

}  // namespace Lumo

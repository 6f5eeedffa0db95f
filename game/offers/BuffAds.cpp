// The buffs' ad requests, and the ad log of every buff granted for a rewarded ad.
#include "game/offers/BuffAds.h"

#include "ads/AdsController.h"
#include "engine/core/Log.h"
#include "framework/data/GlobalData.h"
#include "norvo/analytics/NAdLog.h"

namespace Lumo {

void AskBuffAd(const char* placement, std::function<void(bool)> answer) {
  AdsController* ads = AdsController::instance.Get();
  if (ads == nullptr) {
    engine::log::Warn("offers", "no ad controller: the buff at {} cannot be paid for", placement);
    return;
  }
  ads->ShowRewardedVideo(std::move(answer), {}, placement);
}

void ReportBuffReward(std::string_view adWhere) {
  engine::log::Info("offers", "buff granted for an ad at {}", adWhere);
  norvo::NAdLog(norvo::AdType::Reward, std::string(adWhere), GlobalData::CheckPoint().ID).Send();
}

}  // namespace Lumo

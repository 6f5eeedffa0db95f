// AdTracking: the ad reports handed to the event tracker.
#include "ads/AdTracking.h"

#include "ads/ConfigIdsAds.h"
#include "engine/core/Log.h"

namespace Lumo::AdTracking {

void LogShowReward(const std::string& where, int32_t level) { engine::log::Debug("tracking", "show reward {} {}", where, level); }
void LogRewarded(const std::string& where, int32_t level) { engine::log::Debug("tracking", "rewarded {} {}", where, level); }
void LogCallShowInter() {}
void LogShowInter(const std::string& where, int32_t level) { engine::log::Debug("tracking", "show inter {} {}", where, level); }
void LogInterDisplayed() {}
void LogInterSuccLoaded() {}
void LogVRSuccLoaded() {}
void LogVRDisplayed() {}
void LogAppOpenDisplayed() {}
void ApplyConsentToAnalytics() {}
void LogValueAds(const services::MediationAdInfo& ad) { engine::log::Debug("tracking", "revenue {}", ad.revenue); }
void LogSecondNetworkRevenue(float value, const std::string& format) {
  engine::log::Debug("tracking", "revenue {} {}", format, value);
}

}  // namespace Lumo::AdTracking

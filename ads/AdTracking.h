// The ad layer's reports to event tracking, in one place: what the controller and the two
// adapters tell the tracker about loads, shows, rewards and paid impressions. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "services/ads/MediationSdk.h"

namespace Lumo::AdTracking {

void LogShowReward(const std::string& where, int32_t level);
void LogRewarded(const std::string& where, int32_t level);
void LogCallShowInter();
void LogShowInter(const std::string& where, int32_t level);
void LogInterDisplayed();
void LogInterSuccLoaded();
void LogVRSuccLoaded();
void LogVRDisplayed();
void LogAppOpenDisplayed();
void ApplyConsentToAnalytics();
/// A paid impression on the mediation network (banners and medium rectangles five at a time).
void LogValueAds(const services::MediationAdInfo& ad);
/// A paid impression on the second network: `value` in US dollars, `format` "app_open",
/// "interstitial", "rewarded" or "collapsible_banner".
void LogSecondNetworkRevenue(float value, const std::string& format);

}  // namespace Lumo::AdTracking

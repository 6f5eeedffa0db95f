// AdTracking: the ad reports handed to the event tracker, and the second network's paid
// impressions straight to the analytics and attribution services.
#include "ads/AdTracking.h"

#include "ads/ConfigIdsAds.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"
#include "tracking/TrackingManager.h"

namespace Lumo::AdTracking {

namespace {
TrackingManager& T() { return TrackingManager::instance(); }
}  // namespace

void LogShowReward(const std::string& where, int32_t level) { T().LogShowReward(where, level); }
void LogRewarded(const std::string& where, int32_t level) { T().LogRewarded(where, level); }
void LogCallShowInter() { T().LogCallShowInter(); }
void LogShowInter(const std::string& where, int32_t level) { T().LogShowInter(where, level); }
void LogInterDisplayed() { T().LogInterDisplayed(); }
void LogInterSuccLoaded() { T().LogInterSuccLoaded(); }
void LogVRSuccLoaded() { T().LogVRSuccLoaded(); }
void LogVRDisplayed() { T().LogVRDisplayed(); }
void LogAppOpenDisplayed() { T().LogAppOpenDisplayed(); }
void ApplyConsentToAnalytics() { T().ApplyConsentToAnalytics(); }

void LogValueAds(const services::MediationAdInfo& ad) {
  // No country code, network placement or creative id: the SDK's record has none.
  T().LogValueAds(TrackingManager::MediationPlatform(), ad.networkName, ad.adUnitId,
                  std::string(services::MediationFormatName(ad.format)), ad.revenue, "USD", ad.placement, "", "", "");
}

void LogSecondNetworkRevenue(float value, const std::string& format) {
  // Sent whether or not the analytics service has reported itself ready.
  if (services::AnalyticsService* analytics = T().Analytics()) {
    analytics->LogEvent("ad_impression", {{"ad_source", ConfigIdsAds::SecondNetworkName},
                                          {"ad_format", format},
                                          {"currency", std::string("USD")},
                                          {"value", static_cast<double>(value)}});
  }
  if (services::AttributionService* attribution = T().Attribution()) {
    services::AdRevenue record;
    record.network = ConfigIdsAds::SecondNetworkName;
    record.mediation = ConfigIdsAds::SecondNetworkName;
    record.revenue = value;
    record.currency = "USD";
    record.extra = {{"ad_format", format}};
    attribution->LogAdRevenue(record);
  }
}

}  // namespace Lumo::AdTracking

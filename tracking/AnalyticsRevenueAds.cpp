// AnalyticsRevenueAds: per threshold a stored impression count and a stored revenue sum.
#include "tracking/AnalyticsRevenueAds.h"

#include <vector>

#include "engine/settings/StoredSettings.h"
#include "services/analytics/AnalyticsService.h"
#include "tracking/Config.h"
#include "tracking/TrackingManager.h"

namespace Lumo {

// Each threshold keeps its own count and sum, so every impression is added to both. Ten calls from
// empty counters log the 5 event twice and the 10 event once.
void AnalyticsRevenueAds::SendEventAdsThreshold(const ImpressionData& data) {
  auto& prefs = Config::Prefs();
  for (int threshold : kThresholds) {
    // The keys name stored values: renaming them would restart the running counts of existing
    // players.
    const std::string countKey = "NumberShowAdsThre" + std::to_string(threshold);
    const std::string revenueKey = "revenueAd" + std::to_string(threshold);
    const int32_t count = prefs.GetInt(countKey, 0) + 1;
    const float revenue = prefs.GetFloat(revenueKey, 0) + static_cast<float>(data.Revenue);
    if (count >= threshold) {
      TrackingManager& tracker = TrackingManager::instance();
      // Without initialised analytics no event is logged, but the counters below are still reset,
      // so the next batch starts from zero.
      services::AnalyticsService* analytics = tracker.analyticsInitialized ? tracker.Analytics() : nullptr;
      if (analytics != nullptr) {
        analytics->LogEvent("ad_impression_threshold_" + std::to_string(threshold),
                            {{"ad_platform", TrackingManager::MediationPlatform()},
                             {"ad_source", data.NetworkName},
                             {"ad_unit_name", data.AdUnitIdentifier},
                             {"currency", "USD"},
                             {"value", static_cast<double>(revenue)},
                             {"placement", data.Placement},
                             {"country_code", data.CountryCode},
                             {"ad_format", data.AdFormat}});
      }
      prefs.SetInt(countKey, 0);
      prefs.SetFloat(revenueKey, 0);
    } else {
      // Below the threshold the new totals are stored, so a batch continues after a restart.
      prefs.SetInt(countKey, count);
      prefs.SetFloat(revenueKey, revenue);
    }
    // Saved once per threshold, after its count and sum are both set, so they reach the store
    // together.
    prefs.Save();
  }
}

}  // namespace Lumo

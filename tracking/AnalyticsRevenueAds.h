// Ad revenue threshold events: every 5 and every 10 paid impressions, one analytics event with
// the revenue those impressions brought. Nothing in this game sends impressions here yet.
#pragma once

#include <string>

namespace Lumo {

/// One paid impression as the mediation network reports it.
struct ImpressionData {
  std::string CountryCode;
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string Placement;
  double Revenue = 0;
  std::string AdFormat;
};

/// Main thread only.
class AnalyticsRevenueAds {
 public:
  static constexpr int kThresholds[] = {5, 10};
  static void SendEventAdsThreshold(const ImpressionData& data);
};

}  // namespace Lumo

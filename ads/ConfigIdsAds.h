// The ad settings: the mediation network's SDK key and ad unit ids, the second network's ids,
// and the ad layer's fixed numbers. Loaded from the settings `ads.*`; never logged.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameSettings;
}

namespace Lumo {

/// Main thread only.
class ConfigIdsAds {
 public:
  // Mediation network. An empty id switches its format off; an empty key switches all off.
  static inline std::string MediationSdkKey;
  static inline std::string InterstitialAdUnitId;
  static inline std::string RewardedAdUnitId;
  static inline std::string BannerAdUnitId;
  static inline std::string MRecAdUnitId;
  static inline std::string MediationAppOpenAdUnitId;
  // Second network: collapsible banner, native, interstitial and rewarded ids.
  static inline std::string _adUnitId;
  static inline std::string _adNativeId;
  static inline std::string _adInterID;
  static inline std::string _adRewardID;
  /// The second network's app-open id, used for each of the three attempts of a load.
  static inline std::string ID_TIER_1;
  static inline std::string ID_TIER_2;
  static inline std::string ID_TIER_3;
  /// The second network's name sent with its revenue (the mediation platform's is the tracker's
  /// setting `tracking.mediationPlatform`).
  static inline std::string SecondNetworkName = "second";
  /// The stored key under which the consent notice keeps its answer (1 agree, 2 disagree).
  static inline std::string ConsentKey = "consent";

  /// Bottom centre and top centre by default, in the networks' position numbering (0 top-left
  /// to 8 bottom-right).
  static inline int bannerPosition = 7;
  static inline int adViewPositionMrec = 1;
  static constexpr int TYPE_MEDIATION_AD = 1;
  static constexpr int TYPE_PUB_G = 3;
  static constexpr bool TEST_TYPE_USER = false;
  static constexpr const char* KEY_REMOTE_COUNT_CAKE_INTER = "cf_count_cake_inter";

  /// Reads every id from the settings. A key or id of the wrong form is an error naming the
  /// setting and never its value, and is left empty, which switches its formats off (a bad SDK
  /// key keeps the whole mediation network off; the second network still serves).
  static void Load(const engine::GameSettings& settings);
  /// 86 letters, digits, '-' or '_'.
  static bool IsSdkKey(std::string_view value);
  /// 16 lowercase hexadecimal digits.
  static bool IsAdUnitId(std::string_view value);
  /// Printable, with no spaces: the second network's ids and the names.
  static bool IsWord(std::string_view value);

  /// A format of the mediation network is on: the key and the format's id are set.
  static bool MediationOn(const std::string& adUnitId) { return !MediationSdkKey.empty() && !adUnitId.empty(); }
};

}  // namespace Lumo

// The adapter over the ad-mediation SDK: start-up with the SDK key, loads and shows by ad unit,
// retries with a growing delay, paid impressions to tracking, the fall-back to the second network
// for interstitials and rewarded ads, the consent request and the second network's start-up, and
// app-open ads when the game comes back to the foreground. The SDK's reports arrive on its
// threads: flags, loads and the gap move there; everything else goes to the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ads/PendingReward.h"
#include "services/ads/MediationSdk.h"

namespace engine {
class World;
}

namespace services {
class ConsentInformation;
class SecondNetwork;
}  // namespace services

namespace Lumo {

/// Main thread only, except where a member says otherwise.
class MediationAdsController {
 public:
  /// Banner and medium-rectangle impressions are reported five at a time.
  static constexpr int kImpressionBatch = 5;
  /// A consent step of the SDK that has not answered after this many real seconds failed.
  static constexpr double kConsentStepLimit = 10;
  /// Real seconds a hidden rewarded ad still waits for its reward notice.

  explicit MediationAdsController(engine::World& world);
  ~MediationAdsController();
  MediationAdsController(const MediationAdsController&) = delete;
  MediationAdsController& operator=(const MediationAdsController&) = delete;

  /// 2^min(6, failures) seconds: the delay before the next load after `failures` in a row.
  static double RetryDelay(int failures);

  // From the ad controller.
  void Setup();
  void StartLoadAOA();
  void FirstLoadAOA_Done();
  void ActiveCheckFirst_LoadAD();
  void CheckLoadPreAOAWhenChangeTypeUser();
  void LoadRewardedAd();
  bool IsRewardedVideoAvailable(const std::string& where);
  /// True when an ad is being shown (on either network).
  bool ShowRewardedVideo(std::function<void(bool)> onCompleted, const std::string& where);
  void LoadInterstitial();
  bool IsInterAvailable();
  bool ShowInter(const std::function<void(bool)>& onCompleted, const std::string& placement);
  void Request_Banner2();
  void ShowBannerAd();
  void HideBannerAd();
  void ShowMRec();
  void HideMRec();
  void OnDestroy();
  /// Main thread. A mediation app-open ad, or a load when none is ready.
  void ShowAdIfReady();
  /// Main thread. The app came back to the foreground: an app-open ad unless it is coming back
  /// from one of our own full-screen ads (or the store), which only re-arms the next return.
  void OnForeground();

  // State, main thread unless atomic.
  bool isInitMediation = false;
  bool isInitSecondNetworkDone = false;
  float timescaleCache = 1;
  bool isMRecAdActive = true;
  bool isActiveMRec = false;
  bool isWaitActiveRewardAd = false;
  bool isWaitActiveInterAd = false;
  bool isWaitActiveBannerAd = false;
  bool isFirstLoadRewardMediation = false;
  bool isFirstLoadInterMediation = false;
  bool isFirstLoadBannerMediation = false;
  bool isActiveLoadRewardAd = false;
  bool isActiveLoadInterAd = false;
  bool isActiveLoadBannerAd = false;
  bool isActiveLoadAOA_Real = false;
  bool isActiveFirstLoadAOA = false;
  bool isFirstLoadBanner = false;
  std::atomic<bool> isShowingAd{false};
  std::atomic<int> interstitialRetryAttempt{0};
  std::atomic<int> rewardedRetryAttempt{0};
  std::atomic<int> appOpenRetryAttempt{0};
  /// The rewarded show's callback until its reward notice comes.
  PendingReward mOnRewardedAdCompleted;
  std::string strWhere = "unknown";
  bool isFirstLoad_WhenWaitFetch = true;
  /// Any thread (the revenue reports). Guarded by impressionLock.
  double revenueImpBannerCache = 0;
  double revenueImpMrecCache = 0;
  int countImpBanner = 0;
  int countImpMrec = 0;

  /// The SDK's reports; public so tests can play them from their own threads.
  services::MediationListener& Listener();

 private:
  class Reports;
  friend class Reports;
  void SdkReady();
  void InitActiveMediation();
  void SetupBanner();
  void LoadBanner();
  void SetInitSecondNetworkDone();
  void Active_FistLoadAOA();
  void Active_FirstLoadRewardedAd();
  void Active_FirstLoadInterAd();
  void Active_FirstLoadBanner();
  void InitAppOpenMediation();
  void LoadAppOpen();
  void OnAppOpenLoaded();
  void OnBannerLoaded();
  void StartSecondNetwork();
  void RestoreTimeScale();
  void SubscribeAppState();
  // Main thread, from the reports.
  void OnRewardReceived();
  void OnRewardedHidden();

  engine::World& world;
  services::MediationSdk& sdk;
  services::SecondNetwork& second;
  services::ConsentInformation& consent;
  // Before `reports`, which keeps a copy.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  std::shared_ptr<Reports> reports;
  std::mutex impressionLock;  // guards the banner and medium-rectangle caches and counts
  bool setUp = false;
  bool firstLoadAOADone = false;
  bool secondNetworkStartAsked = false;
  bool activeFirstLoadAOA = false;
  bool bannerFirstLoadSeen = false;
  int appStateSubscription = 0;
  // Rewarded shows made, and their starts (displayed or display failed) and ends (hidden or
  // display failed) that have reached the main thread. The SDK reports an ad's events in order,
  // so a reward belongs to the ad that started last, and only that ad's reward is the pending one's.
  uint64_t rewardedShows = 0;
  uint64_t rewardedStarts = 0;
  uint64_t rewardedEnds = 0;
  bool lastStartDisplayed = false;
  void OnRewardedDisplayed();
  void OnRewardedDisplayFailed();
  /// Counts consent steps, so a step that answers after its time limit is ignored.
  uint64_t consentStep = 0;
};

}  // namespace Lumo

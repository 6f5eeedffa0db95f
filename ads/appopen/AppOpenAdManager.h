// The second ad network: its collapsible banner, app-open ads when the mediation network has no
// app-open id, and backup interstitial and rewarded ads for when the mediation network has none
// ready. Its loads wait until the mediation adapter has started the network (InitActive). The
// network's completions and events come on its threads; what touches the game or the ads' state
// goes to the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ads/PendingReward.h"
#include "services/ads/SecondNetwork.h"

namespace engine {
class World;
}

namespace Lumo {

class MediationAdsController;

/// Main thread only, except where a member says otherwise.
class AppOpenAdManager {
 public:
  /// An app-open ad older than this is not shown; a new one is loaded instead.
  static constexpr std::chrono::hours kAdMaxAge{4};
  static constexpr int kTiers = 3;
  static constexpr double kBannerLoadGuard = 6;
  static constexpr double kBannerFailReload = 5;

  /// The manager of the current world, made on first use.
  static AppOpenAdManager& Instance();
  /// Drops the manager (tests, and a world that goes away).
  static void Reset();

  explicit AppOpenAdManager(engine::World& world);
  ~AppOpenAdManager();

  /// The clock app-open ads are aged by (tests put their own here).
  using Clock = std::chrono::system_clock;
  static inline Clock::time_point (*timeSource)() = &Clock::now;

  // From the mediation adapter.
  void InitActive();
  void CheckWaitLoadAd();
  void LoadRewardPre();
  void LoadInterPre();
  void LoadBannerPre();
  void LoadAd();
  void ShowAdIfAvailable();
  bool IsInterAvailableSecond() const;
  bool ShowInterstitialAd();
  bool IsRewardedVideoAvailableSecond() const;
  bool ShowRewardedAd(std::function<void(bool)> onCompleted, const std::string& where);
  bool IsAdAvailable() const;
  /// The adapter told of app-open loads (FirstLoadAOA_Done).
  void SetAdapter(MediationAdsController* value) { adapter = value; }

  // From the ad controller.
  void LoadBannerAd();
  void ShowBannerCollap();
  void HideBannerCollap();
  void ResetShowBannerCollap();
  static void ResetActiveLoadBannerCollap() { isActiveCountTimeLoaded = false; }

  /// Opens the network's ad inspector; its error, if any, is logged when it closes.
  void OpenAdInspector();

  // Shared flags (any thread).
  static inline std::atomic<bool> inited{false};
  static inline std::atomic<bool> ConfigOpenApp{true};
  static inline std::atomic<bool> ConfigResumeApp{true};
  static inline std::atomic<bool> ResumeFromAds{false};
  static inline std::atomic<bool> isActiveCountTimeLoaded{false};
  static inline std::atomic<bool> isActiveBannerCollap{false};
  static inline std::atomic<bool> firstShowBanner{false};
  static inline std::atomic<bool> isBannerLoaded{false};
  static inline std::atomic<bool> isBannerCollapLoaded{false};
  /// Every shared flag back to its start value.
  static void ResetShared();

  // Per object, main thread.
  std::shared_ptr<services::FullScreenAd> ad;
  Clock::time_point loadTime{};
  std::atomic<bool> isShowingAd{false};
  /// The first-start app-open chance is used up (the ad controller's window sets it too).
  std::atomic<bool> showFirstOpen{false};
  int tierIndex = 1;
  bool isActiveFirstLoad_Reward = false;
  bool isActiveFirstLoad_Inter = false;
  bool isActiveFirstLoad_Banner = false;
  std::shared_ptr<services::BannerView> _bannerView;
  bool isWaitBannerAd = false;
  bool isWaitInterAd = false;
  bool isWaitRewardAd = false;
  std::shared_ptr<services::FullScreenAd> _interstitialAd;
  std::shared_ptr<services::FullScreenAd> _rewardedAd;
  /// The backup rewarded show's callback until its reward notice comes.
  PendingReward mOnRewardedAdCompletedSecond;
  std::string strWhere = "unknown";

  /// What a paid event reports: value in millionths times 0.000001, as a 32-bit float.
  static float PaidValue(int64_t valueMicros);

 private:
  void LoadRewardedAd();
  void LoadInterstitialAd();
  void LoadAOA();
  void ClickCloseVideo(uint64_t show);
  void OnRewardEarned(uint64_t show);
  void OnRewardedLoaded(std::shared_ptr<services::FullScreenAd> loaded);
  void OnInterLoaded(std::shared_ptr<services::FullScreenAd> loaded);
  void OnAppOpenLoaded(std::shared_ptr<services::FullScreenAd> loaded);
  void OnAppOpenFailed();
  void OnBannerLoaded();
  void OnBannerFailed();
  static void LogValueAnalytics(const services::AdValue* value, const char* format);
  const std::string& AppOpenId() const;
  /// Runs `action` on the main thread if this manager is still there.
  static void Main(std::function<void(AppOpenAdManager&)> action);

  engine::World& world;
  services::SecondNetwork& network;
  MediationAdsController* adapter = nullptr;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  /// Rewarded shows made; each loaded ad's events carry the number of the show they belong to, so
  /// an older ad's late close or reward leaves the newer one's callback alone.
  uint64_t rewardedShows = 0;
  std::shared_ptr<std::atomic<uint64_t>> rewardedShowOfAd;
  uint64_t bannerGeneration = 0;
};

}  // namespace Lumo

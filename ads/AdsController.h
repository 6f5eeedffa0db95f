// The game's one ad interface: rewarded ads, interstitials, the banners and the medium
// rectangle, asked for through the static `instance`. It lives for the whole run (made in the
// boot scene), drives the ads' start-up with the remote configuration, and owns the mediation
// adapter, which falls back to the second network. The networks' reports arrive on their threads;
// the adapters hand everything that touches the game to the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Lumo {

class MediationAdsController;
class PopupGDPR;

class AdsController : public engine::Component {
 public:
  /// A steady clock: a local date-time jumps when the phone's clock is set, the gaps must not.
  using Clock = std::chrono::steady_clock;

  /// The live controller: the first one made; later copies switch themselves off.
  static inline engine::Handle<AdsController> instance;

  // Shared values. The networks' reports write some of them from their threads while the main
  // thread reads them, so each is read and written whole.
  /// The game wants the standard banner visible.
  static inline std::atomic<bool> isCallShowBanner{true};
  /// The game wants the collapsible banner visible.
  static inline std::atomic<bool> isCallShowBannerCollap{true};
  /// The current screen allows banners.
  static inline std::atomic<bool> SCREEN_SHOW_BANNER{true};
  /// Seconds before the collapsible banner may be reloaded.
  static inline std::atomic<float> TIME_DELAY_RESET_COLLAPBANNER{12};
  /// Interstitials only from this level on.
  static inline std::atomic<int32_t> VALUE_CONFIG_INTER_LEVEL_SHOW{0};
  static inline std::atomic<int32_t> VALUE_CONFIG_LEVEL_SHOW_RATE{0};
  static inline std::atomic<int32_t> VALUE_SHOW_INTER_PAUSE_GAME{1};
  /// Seconds after an interstitial, a rewarded ad and an app-open ad before the next interstitial.
  static inline std::atomic<double> CAPPING_TIME_INTER_BY_INTER_NOW{10};
  static inline std::atomic<double> CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW{10};
  static inline std::atomic<double> TIME_AOA_SHOWINTERTITIAL{1};
  /// An app-open ad may show at first start.
  static inline std::atomic<bool> AOA_FIRST_OPEN_ACTIVE{true};
  static inline std::atomic<bool> AOA_RESUME_ACTIVE{true};
  /// A full-screen interstitial or rewarded ad is on screen (set by the adapters).
  static inline std::atomic<bool> interAdShowing{false};
  static inline std::atomic<bool> rewardAdShowing{false};
  static inline std::atomic<int64_t> timeLastShowReward{0};
  static inline std::atomic<bool> isUseInter{true};
  /// The earliest moment the next interstitial may show; the time of class set-up at first.
  static inline std::atomic<Clock::time_point> m_TimeShowInterstitial{Clock::now()};

  /// Any thread. The clock the gaps are measured in (tests put their own here).
  static inline std::atomic<Clock::time_point (*)()> timeSource{&Clock::now};
  static Clock::time_point Now() { return timeSource.load()(); }
  /// Every shared value back to its initial value (m_TimeShowInterstitial to Now()).
  static void ResetSharedValues();

  // Scene fields.
  engine::Handle<PopupGDPR> popupGDPR;
  /// Shown when the ads start, and two frames later.
  engine::Handle<engine::Node> SplashObj;
  engine::Handle<engine::Node> objNotification;

  std::unique_ptr<MediationAdsController> adapter;
  bool startActiveLoadAOA = false;
  /// The mediation SDK reported its start-up done.
  bool isInit = false;
  bool canResetCollapBanner = true;
  /// The standard banner stands in for a collapsible banner that is not loaded.
  bool backFillBannerCollap = false;

  AdsController();
  ~AdsController() override;

  // For game code, on the main thread; each returns at once.
  /// Asks for a rewarded ad. `onCompleted(true)` exactly once, on the main thread, when the
  /// reward is earned; never with false. `onClose` is not used.
  void ShowRewardedVideo(std::function<void(bool)> onCompleted, std::function<void()> onClose, const std::string& where);
  /// Asks for an interstitial. `onCompleted(true)` once it is handed to a network to show,
  /// `onCompleted(false)` when every gate passed but no network could show one; nothing when a
  /// gate stops it (format off, popup back, level, the gap, nothing ready).
  void ShowInterAd(std::function<void(bool)> onCompleted, const std::string& where, bool isPopupBack);
  void ShowBannerAd();
  void HideBannerAd();
  bool IsRewardedVideoAvailable(const std::string& where);
  /// Format, level, gap and an ad ready.
  bool IsInterAdAvailable(const std::string& where);
  /// Format and an ad ready, whatever the level and the gap.
  bool IsInterAdAvailableNotTime(const std::string& where);
  void ShowBannerAdCollap();
  void HideBannerAdCollap();
  void ActiveResetBannerCollap();
  void ShowMrecAd();
  void HideMrecAd();

  // Start-up, main thread.
  /// The ads start: the splash node, the mediation SDK, the gap from now, the first-open window.
  void InitStart();
  // Hooks of the configuration loader and the audience segment: each acts on the live controller
  // and is skipped, with one log line, while there is none.
  /// The remote configuration is ready: it has at most 6 s more before the ads start anyway.
  static void ActiveWaitFetchConfig();
  /// The configuration is in (or the wait ended): the app-open start-up once, the segment, and
  /// the splash released when no app-open ad is to wait for. May run more than once.
  static void ActiveFetchConfigDone();
  static void ActiveFetchFailed();
  /// The segment changed the format switches: the first loads of what is now on.
  static void CheckActiveChangeTypeUser();
  /// Starts (again) the counter that adds 5 seconds of menu time every 5 seconds of game time.
  static void ActiveCountTimeMenu();
  static void EndCountTimeMenu();
  /// Seconds of game time the ads wait for the configuration, and the menu counter's period.
  static constexpr double kWaitFetchConfigSeconds = 6;
  static constexpr int kTimeCountMenuSeconds = 5;
  /// Sets Config::FIRST_LOAD_ADS_DONE (with its start-up line, once).
  static void SetFirstLoadAdsDone();

  // Hooks of the adapters, main thread unless marked.
  void EndInitAds();
  void FirstLoadAOA_Done();
  void ReloadVideoReward(double seconds);
  void LoadRewardedAd();
  void RewardVideoComplete(const std::string& where);
  void ReloadInter(double seconds);
  void LoadInterstitial();
  /// Any thread: the gap hooks.
  static void CloseVideoRewarded();
  static void CloseInterShow();
  static void CloseAOAShow();
  void CheckLoadBannerAds();
  void LoadBannerAds();
  void DelayLoadAgainBanner();
  void ActiveCountTimeResetCollapBanner();
  void ResetActiveLoadBannerCollap(double seconds);
  void CancelResetActiveLoadBannerCollap();
  void ReloadBannerCollapOnFailLoad(double seconds);
  void CancelReloadBannerCollapOnFailLoad();
  /// Runs `action` after `seconds` of game time (of real time with `realTime`); the same key
  /// replaces a pending call.
  void Later(const std::string& key, double seconds, std::function<void()> action, bool realTime = false);
  void CancelLater(const std::string& key) { CancelInvoke(key); }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Routine FirstOpenWindow();
  engine::Routine ShowNotification();

  bool initStarted = false;
};

}  // namespace Lumo

// The game's one ad interface: rewarded ads, interstitials and the banner, asked for through the
// static `instance`. It lives for the whole run (made in the boot scene) and talks to the ad
// network of services/, whose reports arrive on the network's threads and reach game code only
// through the main-thread dispatcher.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/ads/AdNetwork.h"

namespace Lumo {

class AdsController : public engine::Component {
 public:
  using Clock = std::chrono::system_clock;

  /// The live controller: the first one made; later copies switch themselves off.
  static inline engine::Handle<AdsController> instance;

  // Shared values. The network's reports write some of them from its threads while the main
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
  static inline std::atomic<bool> AOA_FIRST_OPEN_ACTIVE{true};
  static inline std::atomic<bool> AOA_RESUME_ACTIVE{true};
  /// A full-screen interstitial or rewarded ad is on screen (set from the network's reports).
  static inline std::atomic<bool> interAdShowing{false};
  static inline std::atomic<bool> rewardAdShowing{false};
  static inline std::atomic<int64_t> timeLastShowReward{0};
  static inline std::atomic<bool> isUseInter{true};
  /// The earliest moment the next interstitial may show; the time of class set-up at first.
  static inline std::atomic<Clock::time_point> m_TimeShowInterstitial{Clock::now()};

  /// Any thread. The date-time the gaps are measured in (tests put their own clock here).
  static inline std::atomic<Clock::time_point (*)()> timeSource{&Clock::now};
  static Clock::time_point Now() { return timeSource.load()(); }
  /// Every shared value back to its initial value (m_TimeShowInterstitial to Now()).
  static void ResetSharedValues();

  // For game code, on the main thread; each returns at once.
  /// Asks for a rewarded ad. `onCompleted(true)` is called exactly once, on the main thread,
  /// when the reward is earned, and never with false: with the format off, no ad, a failed
  /// show, an early close or another ad on screen, nothing is called. `onClose` is not used.
  void ShowRewardedVideo(std::function<void(bool)> onCompleted, std::function<void()> onClose, const std::string& where);
  /// Asks for an interstitial. `onCompleted(true)` as soon as one is on screen, `onCompleted(false)`
  /// when one was due but none could show; nothing when a gate stops it (format off, the gap
  /// since the last full-screen ad, another ad on screen).
  void ShowInterAd(std::function<void(bool)> onCompleted, const std::string& where, bool isPopupBack);
  /// The game wants the standard banner visible, or hidden.
  void ShowBannerAd();
  void HideBannerAd();
  bool IsRewardedVideoAvailable(const std::string& where);
  /// Format, gap and an ad ready.
  bool IsInterAdAvailable(const std::string& where);
  /// Format and an ad ready, whatever the gap.
  bool IsInterAdAvailableNotTime(const std::string& where);

  // Hooks of the start-up and of the audience segment. Each is skipped, with one log line, while
  // no controller is live. Main thread only.
  /// The remote configuration is ready: the ads start at the latest 6 seconds of game time later.
  static void ActiveWaitFetchConfig();
  /// The configuration is in hand (copied, waited for or given up on): the segment set-up, and
  /// the splash is released when app-open ads are off. May run more than once.
  static void ActiveFetchConfigDone();
  /// The loader gave up fetching.
  static void ActiveFetchFailed();
  /// The segment changed the format switches.
  static void CheckActiveChangeTypeUser();
  /// Starts (again) the counter that adds 5 seconds of menu time every 5 seconds of game time.
  static void ActiveCountTimeMenu();
  static void EndCountTimeMenu();
  /// Seconds of game time the ads wait for the configuration, and the menu counter's period.
  static constexpr double kWaitFetchConfigSeconds = 6;
  static constexpr int kTimeCountMenuSeconds = 5;
  /// The first configuration hand-over has happened.
  bool startActiveLoadAOA = false;

  /// The network it talks to: the world's, unless one is given (before the controller is made).
  static inline std::shared_ptr<services::AdNetwork> networkOverride;
  services::AdNetwork& Network();

  void OnCreate() override;
  /// Keeps the banner as the game and the settings want it.
  void OnFrame() override;
  void OnDestroyed() override;

  /// Main thread only: what the network reported, handed over by the dispatcher.
  void OnNetworkDisplayed(services::AdFormat format);
  void OnNetworkDisplayFailed(services::AdFormat format);
  void OnNetworkRewarded();
  void OnNetworkHidden(services::AdFormat format);

 private:
  /// The request that waits for the network's reports.
  struct Request {
    services::AdFormat format = services::AdFormat::Rewarded;
    std::function<void(bool)> onCompleted;
    std::string where;
    bool answered = false;
  };
  /// A full-screen ad is on screen or asked for and not reported yet.
  bool Busy() const;
  bool InterReady();
  void ApplyBanner();

  std::optional<Request> pending;
  bool bannerShown = false;
  bool bannerApplied = false;
};

}  // namespace Lumo

// AdsController: the game's requests, the gates in front of them, and the network's reports
// handed over to the main thread.
#include "ads/AdsController.h"

#include <chrono>

#include "ads/ConfigIdsAds.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "framework/core/MainThreadDispatcher.h"
#include "tracking/Config.h"

namespace Lumo {
namespace {

using services::AdFormat;

AdsController::Clock::time_point After(double seconds) {
  return AdsController::Now() +
         std::chrono::duration_cast<AdsController::Clock::duration>(std::chrono::duration<double>(seconds));
}

/// Moves the interstitial gap to `when` unless it already reaches further. Any thread.
void GapAtLeast(AdsController::Clock::time_point when) {
  auto now = AdsController::m_TimeShowInterstitial.load();
  while (now < when && !AdsController::m_TimeShowInterstitial.compare_exchange_weak(now, when)) {
  }
}

/// The network's reports, on its threads: the flags and the gap are set here and now; anything
/// that touches the game waits for the main thread.
class NetworkReports : public services::AdNetworkListener {
 public:
  void OnAdDisplayed(AdFormat format, const std::string&) override {
    ShowingFlag(format) = true;
    if (format == AdFormat::Interstitial) AdsController::m_TimeShowInterstitial = After(AdsController::CAPPING_TIME_INTER_BY_INTER_NOW);
    Hand([format](AdsController& c) { c.OnNetworkDisplayed(format); });
  }
  void OnAdDisplayFailed(AdFormat format, const std::string&) override {
    ShowingFlag(format) = false;
    Hand([format](AdsController& c) { c.OnNetworkDisplayFailed(format); });
  }
  void OnAdHidden(AdFormat format, const std::string&) override {
    ShowingFlag(format) = false;
    if (format == AdFormat::Interstitial) {
      AdsController::m_TimeShowInterstitial = After(AdsController::CAPPING_TIME_INTER_BY_INTER_NOW);
    } else {
      GapAtLeast(After(AdsController::CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW));
    }
    Hand([format](AdsController& c) { c.OnNetworkHidden(format); });
  }
  void OnUserRewarded(const std::string&) override {
    Hand([](AdsController& c) { c.OnNetworkRewarded(); });
  }

 private:
  static std::atomic<bool>& ShowingFlag(AdFormat format) {
    return format == AdFormat::Rewarded ? AdsController::rewardAdShowing : AdsController::interAdShowing;
  }
  template <class F>
  static void Hand(F call) {
    MainThreadDispatcher::Enqueue([call] {
      if (AdsController* c = AdsController::instance.Get()) call(*c);
    });
  }
};

}  // namespace

void AdsController::ResetSharedValues() {
  isCallShowBanner = true;
  isCallShowBannerCollap = true;
  SCREEN_SHOW_BANNER = true;
  TIME_DELAY_RESET_COLLAPBANNER = 12;
  VALUE_CONFIG_INTER_LEVEL_SHOW = 0;
  VALUE_CONFIG_LEVEL_SHOW_RATE = 0;
  VALUE_SHOW_INTER_PAUSE_GAME = 1;
  CAPPING_TIME_INTER_BY_INTER_NOW = 10;
  CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW = 10;
  TIME_AOA_SHOWINTERTITIAL = 1;
  AOA_FIRST_OPEN_ACTIVE = true;
  AOA_RESUME_ACTIVE = true;
  interAdShowing = false;
  rewardAdShowing = false;
  timeLastShowReward = 0;
  isUseInter = true;
  m_TimeShowInterstitial = Now();
}

namespace {

constexpr const char* kWaitFetchConfig = "waitFetchConfig";
constexpr const char* kCountTimeMenu = "countTimeMenu";

/// The live controller, or one log line naming the hook that had none.
AdsController* Live(const char* hook) {
  AdsController* c = AdsController::instance.Get();
  if (c == nullptr) engine::log::Info("ads", "{} skipped: no ad controller", hook);
  return c;
}

}  // namespace

void AdsController::ActiveWaitFetchConfig() {
  AdsController* c = Live("ActiveWaitFetchConfig");
  if (c == nullptr) return;
  c->CancelInvoke(kWaitFetchConfig);
  c->Invoke(kWaitFetchConfig, kWaitFetchConfigSeconds, [] { ActiveFetchConfigDone(); });
}

void AdsController::ActiveFetchConfigDone() {
  AdsController* c = Live("ActiveFetchConfigDone");
  if (c == nullptr) return;
  // The first hand-over starts the app-open network's loads.
  if (!c->startActiveLoadAOA) c->startActiveLoadAOA = true;
  c->CancelInvoke(kWaitFetchConfig);
  Config::FirstCheckTypeUser();
  if (!Config::ENABLE_AOA_ACTIVE || (!Config::isActiveAOA && !Config::isActiveAOA_Switch)) Config::FIRST_LOAD_ADS_DONE = true;
}

void AdsController::ActiveFetchFailed() {
  AdsController* c = Live("ActiveFetchFailed");
  if (c == nullptr) return;
  ActiveFetchConfigDone();
  c->CancelInvoke(kWaitFetchConfig);
}

void AdsController::CheckActiveChangeTypeUser() {
  if (Live("CheckActiveChangeTypeUser") == nullptr) return;
  Config::DebugLog(fmt::format("formats: banner {} inter {} app-open {}/{} rewarded {}", Config::isActiveBanner,
                               Config::isActiveInter, Config::isActiveAOA, Config::isActiveAOA_Switch,
                               Config::isActiveVideoReward));
}

void AdsController::ActiveCountTimeMenu() {
  AdsController* c = Live("ActiveCountTimeMenu");
  if (c == nullptr) return;
  c->CancelInvoke(kCountTimeMenu);
  c->InvokeRepeating(kCountTimeMenu, kTimeCountMenuSeconds, kTimeCountMenuSeconds,
                     [] { Config::UpdateTimeMenu(kTimeCountMenuSeconds); });
}

void AdsController::EndCountTimeMenu() {
  AdsController* c = Live("EndCountTimeMenu");
  if (c == nullptr) return;
  c->CancelInvoke(kCountTimeMenu);
}

services::AdNetwork& AdsController::Network() {
  if (networkOverride) return *networkOverride;
  return services::AdNetworkOf(GetWorld());
}

void AdsController::OnCreate() {
  if (instance.Get() != nullptr && instance.Get() != this) {
    GetNode().SetActive(false);
    return;
  }
  instance = this;
  GetWorld().KeepAcrossScenes(&GetNode());
  ConfigIdsAds::Load(engine::GameSettings::Global());
  if (!ConfigIdsAds::MediationSdkKey.empty()) {
    Network().Initialize(ConfigIdsAds::MediationSdkKey, std::make_shared<NetworkReports>());
  }
}

void AdsController::OnDestroyed() {
  if (instance.Get() == this) instance = nullptr;
}

bool AdsController::Busy() const { return pending.has_value() || interAdShowing || rewardAdShowing; }

void AdsController::ShowRewardedVideo(std::function<void(bool)> onCompleted, std::function<void()> /*onClose*/,
                                      const std::string& where) {
  if (!ConfigIdsAds::MediationOn(ConfigIdsAds::RewardedAdUnitId) || Busy()) return;
  if (!Network().IsReady(AdFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId)) return;
  pending = Request{AdFormat::Rewarded, std::move(onCompleted), where};
  Network().Show(AdFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId, where);
}

bool AdsController::InterReady() {
  return ConfigIdsAds::MediationOn(ConfigIdsAds::InterstitialAdUnitId) && !Busy() &&
         Network().IsReady(AdFormat::Interstitial, ConfigIdsAds::InterstitialAdUnitId);
}

bool AdsController::IsInterAdAvailable(const std::string& /*where*/) {
  return Now() > m_TimeShowInterstitial.load() && InterReady();
}

bool AdsController::IsInterAdAvailableNotTime(const std::string& /*where*/) { return InterReady(); }

bool AdsController::IsRewardedVideoAvailable(const std::string& /*where*/) {
  return ConfigIdsAds::MediationOn(ConfigIdsAds::RewardedAdUnitId) && !Busy() &&
         Network().IsReady(AdFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId);
}

void AdsController::ShowInterAd(std::function<void(bool)> onCompleted, const std::string& where, bool /*isPopupBack*/) {
  if (!IsInterAdAvailable(where)) return;
  pending = Request{AdFormat::Interstitial, std::move(onCompleted), where};
  Network().Show(AdFormat::Interstitial, ConfigIdsAds::InterstitialAdUnitId, where);
}

void AdsController::OnNetworkDisplayed(AdFormat format) {
  // An interstitial reports its success as it appears; a rewarded ad waits for the reward.
  if (format != AdFormat::Interstitial || !pending || pending->format != format || pending->answered) return;
  pending->answered = true;
  if (auto done = pending->onCompleted) done(true);
}

void AdsController::OnNetworkDisplayFailed(AdFormat format) {
  if (!pending || pending->format != format) return;
  Request r = std::move(*pending);
  pending.reset();
  if (format == AdFormat::Interstitial && !r.answered && r.onCompleted) r.onCompleted(false);
}

void AdsController::OnNetworkRewarded() {
  if (!pending || pending->format != AdFormat::Rewarded || pending->answered) return;
  pending->answered = true;
  if (auto done = pending->onCompleted) done(true);
}

void AdsController::OnNetworkHidden(AdFormat format) {
  if (pending && pending->format == format) pending.reset();
}

void AdsController::ShowBannerAd() {
  isCallShowBanner = true;
  ApplyBanner();
}

void AdsController::HideBannerAd() {
  isCallShowBanner = false;
  ApplyBanner();
}

void AdsController::ApplyBanner() {
  if (instance.Get() != this) return;
  const bool want = isCallShowBanner && SCREEN_SHOW_BANNER && ConfigIdsAds::MediationOn(ConfigIdsAds::BannerAdUnitId);
  if (bannerApplied && want == bannerShown) return;
  bannerApplied = true;
  bannerShown = want;
  if (want) {
    Network().ShowBanner(ConfigIdsAds::BannerAdUnitId, ConfigIdsAds::bannerPosition);
  } else {
    Network().HideBanner();
  }
}

void AdsController::OnFrame() { ApplyBanner(); }

}  // namespace Lumo

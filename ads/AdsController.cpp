// AdsController: the start-up with the remote configuration, the gates in front of the game's
// requests, the gaps between full-screen ads, the banners, and the delayed calls the adapters ask for.
#include "ads/AdsController.h"

#include "ads/AdDebugToggle.h"
#include "ads/AdTracking.h"
#include "ads/ConfigIdsAds.h"
#include "ads/MediationAdsController.h"
#include "ads/appopen/AppOpenAdManager.h"
#include "ads/network/NetworkController.h"
#include "ads/policy/PopupGDPR.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "tracking/Config.h"

namespace Lumo {
namespace {

// Counts from Now() and not from Clock::now(), so the gaps follow timeSource when a test replaces
// it. Fractions of a second are kept.
AdsController::Clock::time_point After(double seconds) {
  return AdsController::Now() +
         std::chrono::duration_cast<AdsController::Clock::duration>(std::chrono::duration<double>(seconds));
}

/// Moves the interstitial gap to `when` unless it already reaches further. Any thread.
void GapAtLeast(AdsController::Clock::time_point when) {
  // A failed exchange writes the value it found back into now, so the loop tests again and stops
  // once the stored moment is at or past when. With the gap ending at 20 s, a when of 22 s moves
  // it there and a when of 13 s changes nothing.
  auto now = AdsController::m_TimeShowInterstitial.load();
  while (now < when && !AdsController::m_TimeShowInterstitial.compare_exchange_weak(now, when)) {
  }
}

constexpr const char* kReloadReward = "RELOAD_REWARD";
constexpr const char* kReloadInter = "RELOAD_INTER";
constexpr const char* kLoadBanner = "LOAD_BANNER";
constexpr const char* kUnlockCollap = "UNLOCK_COLLAP";
constexpr const char* kCollapLoadGuard = "COLLAP_LOAD_GUARD";
constexpr const char* kCollapFailReload = "COLLAP_FAIL_RELOAD";

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// MediationAdsController, and unique_ptr needs the complete type to delete it.
AdsController::AdsController() = default;
AdsController::~AdsController() = default;

// The statics outlive a controller, so these values must stay equal to the initialisers in the
// header. timeSource keeps its current clock, which the last line reads.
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

void AdsController::OnCreate() {
  // A second copy turns itself off before it makes an adapter. OnStart and OnDestroyed repeat the
  // instance test, so that such a copy neither starts the ads nor tears down the live ones.
  if (instance.Get() != nullptr && instance.Get() != this) {
    GetNode().SetActive(false);
    return;
  }
  instance = this;
  ConfigIdsAds::Load(engine::GameSettings::Global());
  adapter = std::make_unique<MediationAdsController>(GetWorld());
  GetWorld().KeepAcrossScenes(&GetNode());
  AdDebugToggle::RegisterCommand(GetWorld());
}

void AdsController::OnStart() {
  if (instance.Get() != this) return;
  PopupGDPR* notice = popupGDPR.Get();
  if (notice != nullptr && engine::StoredSettings::Global().GetInt(PopupGDPR::kShownKey) != 1) {
    // The notice stores its answer (and the mark) itself, then calls InitStart.
    notice->SetUp();
    return;
  }
  InitStart();
}

// The adapter goes first and instance is cleared last. Calls the adapter has queued for the main
// thread look both up when they run, so those left over do nothing.
void AdsController::OnDestroyed() {
  if (instance.Get() != this) return;
  if (adapter) adapter->OnDestroy();
  adapter.reset();
  AppOpenAdManager::Reset();
  instance = nullptr;
}

void AdsController::InitStart() {
  if (initStarted || !adapter) return;
  initStarted = true;
  engine::log::Info("startup", "ads: start");
  if (engine::Node* splash = SplashObj.Get()) splash->SetActive(true);
  adapter->Setup();
  // No cap is added: the gap gate asks for a time later than this one, so it opens as soon as the
  // clock moves on.
  m_TimeShowInterstitial = Now();
  StartRoutine(FirstOpenWindow());
  StartRoutine(ShowNotification());
}

// Limits how long the start waits for an app-open ad. After 10 s showFirstOpen is raised, so an ad
// that loads later does not open by itself, and FirstLoadAOA_Done then releases the first loads of
// the other formats if nothing did so before.
engine::Routine AdsController::FirstOpenWindow() {
  co_await engine::Seconds(10);
  // No first-start app-open ad after the window.
  AppOpenAdManager::Instance().showFirstOpen = true;
  if (adapter) adapter->FirstLoadAOA_Done();
}

engine::Routine AdsController::ShowNotification() {
  co_await engine::Frames(2);
  if (engine::Node* n = objNotification.Get()) n->SetActive(true);
}

namespace {

constexpr const char* kWaitFetchConfig = "waitFetchConfig";
constexpr const char* kCountTimeMenu = "countTimeMenu";

/// The live controller with its adapter, or one log line naming the hook that had none.
AdsController* Live(const char* hook) {
  AdsController* c = AdsController::instance.Get();
  if (c == nullptr || !c->adapter) {
    engine::log::Info("ads", "{} skipped: no ad controller", hook);
    return nullptr;
  }
  return c;
}

}  // namespace

void AdsController::ActiveWaitFetchConfig() {
  AdsController* c = Live("ActiveWaitFetchConfig");
  if (c == nullptr) return;
  c->adapter->isFirstLoad_WhenWaitFetch = false;
  // If no result comes within 6 s, the same hand-over runs as on success. A second call replaces
  // the pending one and starts the 6 s again.
  c->Later(kWaitFetchConfig, kWaitFetchConfigSeconds, [] { ActiveFetchConfigDone(); });
}

void AdsController::ActiveFetchConfigDone() {
  AdsController* c = Live("ActiveFetchConfigDone");
  if (c == nullptr) return;
  // Only the app-open start is held to one run. If the wait ends at 6 s and the configuration
  // arrives at 8 s, the second pass skips StartLoadAOA but still checks the segment again.
  if (!c->startActiveLoadAOA) {
    c->startActiveLoadAOA = true;
    engine::log::Info("startup", "ads: configuration hand-over");
    c->adapter->StartLoadAOA();
  }
  c->CancelLater(kWaitFetchConfig);
  Config::FirstCheckTypeUser();
  // This is AppOpenOn of the mediation adapter turned round, so the two must change together. With
  // no app-open ad to come, no load would report the first load done, so it is set here.
  if (!Config::ENABLE_AOA_ACTIVE || (!Config::isActiveAOA && !Config::isActiveAOA_Switch)) SetFirstLoadAdsDone();
}

void AdsController::ActiveFetchFailed() {
  AdsController* c = Live("ActiveFetchFailed");
  if (c == nullptr) return;
  ActiveFetchConfigDone();
  c->CancelLater(kWaitFetchConfig);
}

void AdsController::CheckActiveChangeTypeUser() {
  AdsController* c = Live("CheckActiveChangeTypeUser");
  if (c == nullptr) return;
  // Both calls keep their own once-only flags, so a repeat after another segment change loads just
  // the formats that have come on since.
  c->adapter->ActiveCheckFirst_LoadAD();
  c->adapter->CheckLoadPreAOAWhenChangeTypeUser();
}

void AdsController::SetFirstLoadAdsDone() {
  if (Config::FIRST_LOAD_ADS_DONE) return;
  Config::FIRST_LOAD_ADS_DONE = true;
  engine::log::Info("startup", "ads: first load done");
}

void AdsController::ActiveCountTimeMenu() {
  AdsController* c = Live("ActiveCountTimeMenu");
  if (c == nullptr) return;
  // The old counter is dropped first, so a restart cannot leave two running, which would add 10
  // seconds for every 5. The first tick comes after a full period: a stay of 12 s adds 10.
  c->CancelInvoke(kCountTimeMenu);
  c->InvokeRepeating(kCountTimeMenu, kTimeCountMenuSeconds, kTimeCountMenuSeconds,
                     [] { Config::UpdateTimeMenu(kTimeCountMenuSeconds); });
}

void AdsController::EndCountTimeMenu() {
  AdsController* c = Live("EndCountTimeMenu");
  if (c == nullptr) return;
  c->CancelInvoke(kCountTimeMenu);
}

// Rewarded ads.

void AdsController::ShowRewardedVideo(std::function<void(bool)> onCompleted, std::function<void()> /*onClose*/,
                                      const std::string& where) {
  // The reward first, then the segment's count of rewarded ads; a false never reaches the game.
  auto wrapped = [onCompleted = std::move(onCompleted)](bool rewarded) {
    if (!rewarded) return;
    if (onCompleted) onCompleted(true);
    Config::AddCountRewardedAds();
  };
  if (!Config::isActiveVideoReward || !adapter) return;
  if (Config::isCheckConnetNetwork) NetworkController::CheckNetworkIfAny();
  // Reported once a network has taken the show, with the level at the request. RewardVideoComplete
  // reads the level again when the reward arrives.
  if (adapter->ShowRewardedVideo(std::move(wrapped), where)) AdTracking::LogShowReward(where, Config::currLevel);
}

void AdsController::RewardVideoComplete(const std::string& where) { AdTracking::LogRewarded(where, Config::currLevel); }

bool AdsController::IsRewardedVideoAvailable(const std::string& where) {
  return Config::isActiveVideoReward && adapter && adapter->IsRewardedVideoAvailable(where);
}

void AdsController::ReloadVideoReward(double seconds) {
  Later(kReloadReward, seconds, [this] { LoadRewardedAd(); });
}

void AdsController::LoadRewardedAd() {
  if (adapter) adapter->LoadRewardedAd();
}

// Interstitials.

bool AdsController::IsInterAdAvailable(const std::string& /*where*/) {
  // The gap test is strict, so the stored moment itself is still closed. A minimum level of 5 lets
  // level 5 through and stops level 4.
  return Config::currLevel >= VALUE_CONFIG_INTER_LEVEL_SHOW && Config::ACTIVE_INTER_ADS && Config::isActiveInter &&
         Now() > m_TimeShowInterstitial.load() && adapter && adapter->IsInterAvailable();
}

bool AdsController::IsInterAdAvailableNotTime(const std::string& /*where*/) {
  return Config::isActiveInter && adapter && adapter->IsInterAvailable();
}

void AdsController::ShowInterAd(std::function<void(bool)> onCompleted, const std::string& where, bool isPopupBack) {
  if (!Config::isActiveInter || !adapter) return;
  if (Config::isCheckConnetNetwork) NetworkController::CheckNetworkIfAny();
  if (isPopupBack && !Config::ENABLE_INTER_BACK_POPUP) return;
  if (!IsInterAdAvailable(where)) return;
  AdTracking::LogCallShowInter();
  if (!adapter->IsInterAvailable()) return;
  // ShowInter tells onCompleted the outcome itself, true or false, so nothing is left to report
  // here.
  if (!adapter->ShowInter(onCompleted, where)) return;
  // Counts from the hand-over, and CloseInterShow moves it again at the close. Shown at 100 s with
  // a cap of 10, the gap ends at 110 s; closed at 130 s, it ends at 140 s.
  m_TimeShowInterstitial = After(CAPPING_TIME_INTER_BY_INTER_NOW);
  AdTracking::LogShowInter(where, Config::currLevel);
}

void AdsController::ReloadInter(double seconds) {
  Later(kReloadInter, seconds, [this] { LoadInterstitial(); });
}

void AdsController::LoadInterstitial() {
  if (adapter) adapter->LoadInterstitial();
}

// The gaps, from the networks' threads.

void AdsController::CloseInterShow() { m_TimeShowInterstitial = After(CAPPING_TIME_INTER_BY_INTER_NOW); }

// Can lengthen the gap but not shorten it, unlike CloseInterShow, which stores its end outright.
void AdsController::CloseVideoRewarded() { GapAtLeast(After(CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW)); }

void AdsController::CloseAOAShow() { GapAtLeast(After(TIME_AOA_SHOWINTERTITIAL)); }

void AdsController::EndInitAds() { isInit = true; }

void AdsController::FirstLoadAOA_Done() {
  if (adapter) adapter->FirstLoadAOA_Done();
}

// The standard banner.

void AdsController::ShowBannerAd() {
  if (!Config::ENABLE_BANNER_ACTIVE || !Config::isActiveBanner || !adapter) return;
  // The wish is kept even if the screen forbids banners, because the adapter's OnBannerLoaded
  // reads it when the first banner arrives.
  isCallShowBanner = true;
  if (SCREEN_SHOW_BANNER) {
    adapter->ShowBannerAd();
  } else {
    adapter->HideBannerAd();
  }
}

void AdsController::HideBannerAd() {
  isCallShowBanner = false;
  if (adapter) adapter->HideBannerAd();
}

void AdsController::CheckLoadBannerAds() {
  if (Config::isActiveBanner) LoadBannerAds();
}

void AdsController::LoadBannerAds() {
  if (!ConfigIdsAds::BannerAdUnitId.empty() && adapter) adapter->Request_Banner2();
}

void AdsController::DelayLoadAgainBanner() {
  Later(kLoadBanner, 3, [this] { LoadBannerAds(); });
}

// The collapsible banner of the second network.

void AdsController::ShowBannerAdCollap() {
  if (!Config::ENABLE_BANNER_ACTIVE || !Config::isActiveBanner || !adapter) return;
  isCallShowBannerCollap = true;
  AppOpenAdManager& second = AppOpenAdManager::Instance();
  if (!SCREEN_SHOW_BANNER) {
    second.HideBannerCollap();
  } else if (AppOpenAdManager::isBannerCollapLoaded) {
    second.ShowBannerCollap();
  } else {
    adapter->ShowBannerAd();
    backFillBannerCollap = true;
  }
}

void AdsController::HideBannerAdCollap() {
  isCallShowBannerCollap = false;
  AppOpenAdManager::Instance().HideBannerCollap();
  if (backFillBannerCollap) {
    backFillBannerCollap = false;
    // The stand-in goes unless the game wants the standard banner for itself.
    if (!isCallShowBanner && adapter) adapter->HideBannerAd();
  }
}

void AdsController::ActiveResetBannerCollap() {
  if (!Config::ENABLE_BANNER_ACTIVE || !Config::isActiveBanner || !adapter) return;
  if (AppOpenAdManager::isBannerCollapLoaded) {
    // While the lock holds, the loaded banner is shown again without a reload. With a delay of 12
    // s, after a reload at 0 s a call at 5 s shows the same banner and one at 13 s reloads.
    if (!canResetCollapBanner) {
      ShowBannerAdCollap();
      return;
    }
    AppOpenAdManager::Instance().ResetShowBannerCollap();
    ActiveCountTimeResetCollapBanner();
    return;
  }
  adapter->ShowBannerAd();
  backFillBannerCollap = true;
}

void AdsController::ActiveCountTimeResetCollapBanner() {
  canResetCollapBanner = false;
  Later(kUnlockCollap, TIME_DELAY_RESET_COLLAPBANNER, [this] { canResetCollapBanner = true; });
}

void AdsController::ResetActiveLoadBannerCollap(double seconds) {
  // A retry still waiting is dropped first, so it cannot ask for another load while this one is
  // guarded.
  CancelReloadBannerCollapOnFailLoad();
  Later(kCollapLoadGuard, seconds, [] { AppOpenAdManager::ResetActiveLoadBannerCollap(); });
}

void AdsController::CancelResetActiveLoadBannerCollap() { CancelLater(kCollapLoadGuard); }

void AdsController::ReloadBannerCollapOnFailLoad(double seconds) {
  Later(kCollapFailReload, seconds, [] { AppOpenAdManager::Instance().LoadBannerAd(); });
}

void AdsController::CancelReloadBannerCollapOnFailLoad() { CancelLater(kCollapFailReload); }

// The medium rectangle.

void AdsController::ShowMrecAd() {
  if (adapter) adapter->ShowMRec();
}

void AdsController::HideMrecAd() {
  if (adapter) adapter->HideMRec();
}

void AdsController::Later(const std::string& key, double seconds, std::function<void()> action, bool realTime) {
  // Keeps one pending call to a key: a 4 s retry still waiting is dropped when an 8 s one comes
  // in.
  CancelInvoke(key);
  Invoke(key, seconds, std::move(action), realTime);
}

}  // namespace Lumo

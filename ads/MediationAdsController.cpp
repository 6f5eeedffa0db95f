// MediationAdsController: the SDK's start-up, the loads and their retries, the shows with the
// fall-back to the second network, the reports from the SDK's threads, consent and app-open ads.
#include "ads/MediationAdsController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdTracking.h"
#include "ads/AdsController.h"
#include "ads/ConfigIdsAds.h"
#include "ads/appopen/AppOpenAdManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/MainThreadDispatcher.h"
#include "services/ads/Consent.h"
#include "services/ads/SecondNetwork.h"
#include "tracking/Config.h"

namespace Lumo {
namespace {

using services::MediationAdInfo;
using services::MediationFormat;

/// Runs `call` on the main thread with the live adapter (if the controller and it are still there).
void OnMain(std::function<void(MediationAdsController&)> call) {
  // The controller and adapter are looked up when the call runs, not when it is queued, so work
  // left over after OnDestroyed is dropped. Callers get the adapter as a parameter and should not
  // capture a pointer to it.
  MainThreadDispatcher::Enqueue([call = std::move(call)] {
    AdsController* c = AdsController::instance.Get();
    if (c != nullptr && c->adapter) call(*c->adapter);
  });
}

/// Runs `call` on the main thread with the live controller.
void OnMainController(std::function<void(AdsController&)> call) {
  MainThreadDispatcher::Enqueue([call = std::move(call)] {
    if (AdsController* c = AdsController::instance.Get()) call(*c);
  });
}

bool AppOpenOn() { return Config::ENABLE_AOA_ACTIVE && (Config::isActiveAOA || Config::isActiveAOA_Switch); }

}  // namespace

/// The SDK's reports, on its threads. The work split: retry counters, the gap hooks and the
/// setting of a showing flag happen here; the rest, the next loads too (the SDK's calls are
/// main-thread only), goes to the main thread.
class MediationAdsController::Reports : public services::MediationListener {
 public:
  // Shares the flag with the adapter, so it can still be read after the adapter is gone.
  // owner.alive is copied while the adapter is being constructed, so it has to be initialised
  // before reports.
  explicit Reports(MediationAdsController& owner) : owner(owner), alive(owner.alive) {}

  void OnSdkInitialized(const services::MediationConfiguration&) override {
    // The ready work reads and sets the wait flags the main thread sets: it runs there.
    OnMain([](MediationAdsController& a) { a.SdkReady(); });
  }

  void OnAdLoaded(const MediationAdInfo& ad) override {
    // owner may be used only while alive is true, so the flag is read first. OnSdkInitialized and
    // OnUserRewarded skip the test because they go through OnMain and do not touch owner.
    if (!*alive) return;
    switch (ad.format) {
      case MediationFormat::Rewarded:
        owner.rewardedRetryAttempt = 0;
        MainThreadDispatcher::Enqueue([] { AdTracking::LogVRSuccLoaded(); });
        break;
      case MediationFormat::Interstitial:
        owner.interstitialRetryAttempt = 0;
        MainThreadDispatcher::Enqueue([] { AdTracking::LogInterSuccLoaded(); });
        break;
      case MediationFormat::AppOpen:
        owner.appOpenRetryAttempt = 0;
        OnMain([](MediationAdsController& a) { a.OnAppOpenLoaded(); });
        break;
      case MediationFormat::Banner:
        OnMain([](MediationAdsController& a) { a.OnBannerLoaded(); });
        break;
      case MediationFormat::MRec:
        break;
    }
  }

  void OnAdLoadFailed(MediationFormat format, const std::string&, const services::MediationError&) override {
    if (!*alive) return;
    switch (format) {
      case MediationFormat::Rewarded: {
        // The count goes up first: once a load has reset it to 0, the next failure makes it 1 and
        // the wait 2 s. The delay is captured by value, as the counter may change before the main
        // thread runs.
        const double delay = RetryDelay(++owner.rewardedRetryAttempt);
        OnMainController([delay](AdsController& c) { c.ReloadVideoReward(delay); });
        break;
      }
      case MediationFormat::Interstitial: {
        const double delay = RetryDelay(++owner.interstitialRetryAttempt);
        OnMainController([delay](AdsController& c) { c.ReloadInter(delay); });
        break;
      }
      case MediationFormat::AppOpen: {
        // Backs off as the other formats do rather than asking again at once, for ever.
        const double delay = RetryDelay(++owner.appOpenRetryAttempt);
        OnMainController([delay](AdsController& c) {
          c.Later("RELOAD_AOA", delay, [] {
            // Looked up again because the wait can last 64 s and the adapter may be gone by then.
            AdsController* live = AdsController::instance.Get();
            if (live != nullptr && live->adapter) live->adapter->LoadAppOpen();
          });
        });
        break;
      }
      default:
        break;
    }
  }

  void OnAdDisplayed(const MediationAdInfo& ad) override {
    if (!*alive) return;
    switch (ad.format) {
      case MediationFormat::Rewarded:
        // Set at once on the SDK's thread, so that a foreground event handled before the queued
        // call already sees the ad on screen.
        AdsController::rewardAdShowing = true;
        OnMain([](MediationAdsController& a) {
          a.OnRewardedDisplayed();
          AdTracking::LogVRDisplayed();
        });
        break;
      case MediationFormat::Interstitial:
        AdsController::interAdShowing = true;
        MainThreadDispatcher::Enqueue([] { AdTracking::LogInterDisplayed(); });
        break;
      case MediationFormat::AppOpen:
        owner.isShowingAd = true;
        break;
      default:
        break;
    }
  }

  void OnAdDisplayFailed(const MediationAdInfo& ad, const services::MediationError&) override {
    if (!*alive) return;
    switch (ad.format) {
      case MediationFormat::Rewarded:
        OnMain([](MediationAdsController& a) {
          a.LoadRewardedAd();
          a.OnRewardedDisplayFailed();
          AdsController::rewardAdShowing = false;
        });
        break;
      case MediationFormat::Interstitial:
        OnMain([](MediationAdsController& a) {
          a.LoadInterstitial();
          AdsController::interAdShowing = false;
        });
        break;
      case MediationFormat::AppOpen:
        OnMain([](MediationAdsController& a) { a.LoadAppOpen(); });
        break;
      default:
        break;
    }
  }

  void OnAdHidden(const MediationAdInfo& ad) override {
    if (!*alive) return;
    switch (ad.format) {
      case MediationFormat::Rewarded:
        // The gap moves before the work is queued, so an interstitial request on the main thread
        // cannot slip in between the close and the calls below.
        AdsController::CloseVideoRewarded();
        OnMain([](MediationAdsController& a) {
          a.LoadRewardedAd();
          a.OnRewardedHidden();
          // Cleared here and not on the SDK's thread: a foreground call that runs before this one
          // still finds the flag set and just re-arms.
          AdsController::rewardAdShowing = false;
        });
        break;
      case MediationFormat::Interstitial:
        AdsController::CloseInterShow();
        OnMain([](MediationAdsController& a) {
          a.LoadInterstitial();
          AdsController::interAdShowing = false;
        });
        break;
      case MediationFormat::AppOpen:
        owner.isShowingAd = false;
        AdsController::CloseAOAShow();
        OnMain([](MediationAdsController& a) { a.LoadAppOpen(); });
        break;
      default:
        break;
    }
  }

  void OnUserRewarded(const MediationAdInfo&) override {
    OnMain([](MediationAdsController& a) {
      a.OnRewardReceived();
      AdsController::rewardAdShowing = false;
    });
  }

  void OnAdRevenuePaid(const MediationAdInfo& ad) override {
    if (!*alive) return;
    MediationAdInfo report = ad;
    if (ad.format == MediationFormat::Banner || ad.format == MediationFormat::MRec) {
      // Five impressions at a time, with the data of the fifth.
      std::lock_guard guard(owner.impressionLock);
      const bool banner = ad.format == MediationFormat::Banner;
      // Banner and rectangle keep separate totals, under the lock because they last from one
      // report to the next. Five impressions of 0.002 go out as one report of 0.010; the first
      // four return early. The other formats are reported one by one.
      double& cache = banner ? owner.revenueImpBannerCache : owner.revenueImpMrecCache;
      int& count = banner ? owner.countImpBanner : owner.countImpMrec;
      cache += ad.revenue;
      if (++count < kImpressionBatch) return;
      report.revenue = cache;
      cache = 0;
      count = 0;
    }
    // Tracking is main-thread only.
    MainThreadDispatcher::Enqueue([report] { AdTracking::LogValueAds(report); });
  }

 private:
  MediationAdsController& owner;
  std::shared_ptr<std::atomic<bool>> alive;
};

MediationAdsController::MediationAdsController(engine::World& world)
    : world(world),
      sdk(services::MediationSdkOf(world)),
      second(services::SecondNetworkOf(world)),
      consent(services::ConsentOf(world)),
      reports(std::make_shared<Reports>(*this)) {
  AppOpenAdManager::Instance().SetAdapter(this);
}

MediationAdsController::~MediationAdsController() {
  *alive = false;
  // alive is already false, so a report that tests it while the listener is being removed is
  // dropped.
  sdk.SetListener(nullptr);
  if (appStateSubscription != 0) second.UnsubscribeAppState(appStateSubscription);
}

services::MediationListener& MediationAdsController::Listener() { return *reports; }

// Doubles with each failure in a row up to 64 s: 1 gives 2 s, 2 gives 4 s, 6 and above give 64 s.
// Zero or less gives 1 s.
double MediationAdsController::RetryDelay(int failures) { return std::pow(2.0, std::min(6, std::max(failures, 0))); }

// Start-up.

void MediationAdsController::Setup() {
  if (setUp) return;
  setUp = true;
  isMRecAdActive = !ConfigIdsAds::MRecAdUnitId.empty();
  // The listener goes in before Initialize so that the ready report cannot be missed.
  // isMRecAdActive is set earlier still because SdkReady reads it.
  sdk.SetListener(reports);
  if (ConfigIdsAds::MediationSdkKey.empty()) {
    // A missing or malformed key (reported where it was read): the second network still serves.
    engine::log::Info("ads", "the mediation SDK stays off: no SDK key");
    // isInitMediation stays false from here on, so rewarded, interstitial and banner loads just
    // set their wait flags, and interstitial and rewarded shows go to the second network.
    return;
  }
  sdk.Initialize(ConfigIdsAds::MediationSdkKey);
}

void MediationAdsController::SdkReady() {
  if (isInitMediation) return;
  // Must come before InitActiveMediation: the loads it starts test this flag and would otherwise
  // go back to waiting.
  isInitMediation = true;
  if (AdsController* c = AdsController::instance.Get()) c->EndInitAds();
  if (isMRecAdActive) sdk.CreateMRec(ConfigIdsAds::MRecAdUnitId, ConfigIdsAds::adViewPositionMrec);
  InitActiveMediation();
}

void MediationAdsController::InitActiveMediation() {
  // Picks up the loads asked for before the SDK was ready. An early rewarded request has used up
  // its first-load flag, so this call returns and the wait flag below starts the load. If this
  // call does load, it clears the wait flag and the next line does nothing.
  Active_FirstLoadRewardedAd();
  if (isWaitActiveRewardAd) LoadRewardedAd();
  SetupBanner();
  if (isWaitActiveBannerAd) LoadBanner();
  if (isWaitActiveInterAd) LoadInterstitial();
}

void MediationAdsController::SetupBanner() {
  if (ConfigIdsAds::BannerAdUnitId.empty()) return;
  // The collapsible banner takes the bottom when it is set: the standard one starts hidden.
  if (!ConfigIdsAds::_adUnitId.empty()) {
    // Goes through the controller so that isCallShowBanner becomes false; OnBannerLoaded reads it
    // and keeps the banner hidden when it arrives.
    if (AdsController* c = AdsController::instance.Get()) c->HideBannerAd();
  }
}

void MediationAdsController::OnBannerLoaded() {
  // Later loads leave the visibility alone, so a refresh does not bring back a banner the game has
  // hidden since.
  if (bannerFirstLoadSeen) return;
  bannerFirstLoadSeen = true;
  isFirstLoadBanner = true;
  if (!AdsController::isCallShowBanner) {
    HideBannerAd();
  } else if (!isActiveMRec) {
    ShowBannerAd();
  }
}

void MediationAdsController::StartLoadAOA() {
  if (secondNetworkStartAsked) return;
  secondNetworkStartAsked = true;
  if (!Config::ENABLE_GMA_FLAG_GDPR) {
    StartSecondNetwork();
    return;
  }
  timescaleCache = static_cast<float>(world.TimeScale());
  // The game stands still while consent is settled. The timeout, an error and the form's end each
  // call RestoreTimeScale, and a new way out must do so too.
  world.SetTimeScale(0);
  // Whichever ending comes first raises consentStep, and the others then find a different number
  // and return. With step 1, a timeout raises it to 2, and an answer that comes later, still
  // holding 1, is dropped, so the time scale is not set back twice.
  const uint64_t step = ++consentStep;
  // A silent SDK must not freeze the game for ever: each SDK step gets a limit in real time.
  if (AdsController* c = AdsController::instance.Get()) {
    // The last argument asks for real time, because game time is stopped and a limit counted in it
    // would not run out.
    c->Later("CONSENT_STEP", kConsentStepLimit, [step] {
      AdsController* live = AdsController::instance.Get();
      if (live == nullptr || !live->adapter || live->adapter->consentStep != step) return;
      live->adapter->consentStep++;
      engine::log::Error("ads", "consent: the consent SDK did not answer within {} s", kConsentStepLimit);
      live->adapter->RestoreTimeScale();
    }, true);
  }
  services::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  consent.RequestConsentInfoUpdate(parameters, [step](std::optional<services::ConsentError> error) {
    OnMain([step, error](MediationAdsController& a) {
      if (a.consentStep != step) return;
      // The limit ends with this answer; left running, it would cut in while the player reads the
      // form.
      if (AdsController* c = AdsController::instance.Get()) c->CancelLater("CONSENT_STEP");
      if (error) {
        engine::log::Error("ads", "consent: {}", error->message);
        a.consentStep++;
        a.RestoreTimeScale();
        return;
      }
      // The form waits for the player's answer, however long that takes.
      a.consent.LoadAndShowConsentFormIfRequired([step](std::optional<services::ConsentError> formError) {
        OnMain([step, formError](MediationAdsController& b) {
          if (b.consentStep != step) return;
          b.consentStep++;
          if (formError) engine::log::Error("ads", "consent form: {}", formError->message);
          b.RestoreTimeScale();
          // Goes by the consent SDK's state and not by the form's error, so a failed form alone
          // does not keep the second network off. Time runs again by now, whatever the answer was.
          if (b.consent.CanRequestAds()) {
            b.StartSecondNetwork();
            AdTracking::ApplyConsentToAnalytics();
          }
        });
      });
    });
  });
}

void MediationAdsController::RestoreTimeScale() { world.SetTimeScale(timescaleCache); }

void MediationAdsController::StartSecondNetwork() {
  second.Initialize([] { OnMain([](MediationAdsController& a) { a.SetInitSecondNetworkDone(); }); });
}

void MediationAdsController::SetInitSecondNetworkDone() {
  if (isInitSecondNetworkDone) return;
  AppOpenAdManager& manager = AppOpenAdManager::Instance();
  manager.InitActive();
  if (AppOpenOn()) {
    // Raising showFirstOpen keeps the load started below from showing at once in OnAppOpenLoaded.
    if (!Config::isActiveAOA) {
      // Only the resume ad is on: nothing to wait for at this start.
      FirstLoadAOA_Done();
      manager.showFirstOpen = true;
    }
    Active_FistLoadAOA();
  } else {
    AdsController::SetFirstLoadAdsDone();
  }
  // Set last: until then CheckLoadPreAOAWhenChangeTypeUser does nothing, and the switches are read
  // here instead.
  isInitSecondNetworkDone = true;
}

void MediationAdsController::Active_FistLoadAOA() {
  if (activeFirstLoadAOA) return;
  activeFirstLoadAOA = true;
  isActiveLoadAOA_Real = true;
  // Picks the network that serves app-open ads: mediation when its id and key are both set, else
  // the second. OnForeground makes the same choice and must match, or it would show from a network
  // that was not asked to load.
  if (!ConfigIdsAds::MediationAppOpenAdUnitId.empty() && !ConfigIdsAds::MediationSdkKey.empty()) {
    InitAppOpenMediation();
  } else {
    AppOpenAdManager::Instance().LoadAd();
    SubscribeAppState();
  }
}

void MediationAdsController::InitAppOpenMediation() {
  SubscribeAppState();
  LoadAppOpen();
}

void MediationAdsController::LoadAppOpen() { sdk.LoadAd(MediationFormat::AppOpen, ConfigIdsAds::MediationAppOpenAdUnitId); }

void MediationAdsController::OnAppOpenLoaded() {
  FirstLoadAOA_Done();
  AppOpenAdManager& manager = AppOpenAdManager::Instance();
  // The first-open ad gets one chance. A load 4 s into the start may show at once; one at 12 s
  // finds showFirstOpen already raised by FirstOpenWindow and waits for a resume. The reload after
  // a close finds it raised too.
  if (!manager.showFirstOpen && AppOpenAdManager::ConfigOpenApp && AdsController::AOA_FIRST_OPEN_ACTIVE) {
    manager.showFirstOpen = true;
    if (Config::ENABLE_AOA_ACTIVE && Config::isActiveAOA) ShowAdIfReady();
  }
}

void MediationAdsController::SubscribeAppState() {
  if (appStateSubscription != 0) return;
  appStateSubscription = second.SubscribeAppState([](services::AppState state) {
    if (state != services::AppState::Foreground) return;
    OnMain([](MediationAdsController& a) { a.OnForeground(); });
  });
}

void MediationAdsController::OnForeground() {
  if (!Config::isActiveAOA_Switch) return;
  // A full-screen show clears showInterOnPause, and coming back from that ad is a foreground event
  // too. So after an interstitial the first return raises the flag again without an ad, and the
  // next resume may open one.
  if (Config::showInterOnPause && !AdsController::interAdShowing && !AdsController::rewardAdShowing) {
    if (!ConfigIdsAds::MediationAppOpenAdUnitId.empty() && !ConfigIdsAds::MediationSdkKey.empty()) {
      ShowAdIfReady();
    } else {
      AppOpenAdManager::Instance().ShowAdIfAvailable();
    }
    return;
  }
  // Coming back from one of our own full-screen ads (or the store) only re-arms the flag.
  Config::showInterOnPause = true;
}

void MediationAdsController::ShowAdIfReady() {
  if (isShowingAd) return;
  // Cleared before the show, so the return from this ad does not open another.
  Config::showInterOnPause = false;
  if (sdk.IsAdReady(MediationFormat::AppOpen, ConfigIdsAds::MediationAppOpenAdUnitId)) {
    sdk.ShowAd(MediationFormat::AppOpen, ConfigIdsAds::MediationAppOpenAdUnitId, "app_open");
  } else {
    LoadAppOpen();
  }
}

void MediationAdsController::FirstLoadAOA_Done() {
  // The first app-open load, the end of the 10 s window and a start with the resume ad alone all
  // lead here; the first to come does the work. The other formats begin to load from this point,
  // behind the app-open ad.
  if (firstLoadAOADone) return;
  firstLoadAOADone = true;
  isActiveFirstLoadAOA = true;
  AdsController::SetFirstLoadAdsDone();
  AppOpenAdManager::Instance().CheckWaitLoadAd();
  ActiveCheckFirst_LoadAD();
}

void MediationAdsController::ActiveCheckFirst_LoadAD() {
  AppOpenAdManager& manager = AppOpenAdManager::Instance();
  if (Config::isActiveVideoReward && !isActiveLoadRewardAd) {
    // Set before the call below, which returns unless this flag is true. Each format has its own
    // flag, so a later segment change loads what has just come on and does not repeat the rest.
    isActiveLoadRewardAd = true;
    Active_FirstLoadRewardedAd();
    manager.LoadRewardPre();
  }
  if (Config::isActiveInter && !isActiveLoadInterAd) {
    isActiveLoadInterAd = true;
    Active_FirstLoadInterAd();
    manager.LoadInterPre();
  }
  if (Config::isActiveBanner && !isActiveLoadBannerAd) {
    isActiveLoadBannerAd = true;
    Active_FirstLoadBanner();
    manager.LoadBannerPre();
  }
}

void MediationAdsController::CheckLoadPreAOAWhenChangeTypeUser() {
  if (isInitSecondNetworkDone && Config::isActiveAOA_Switch) Active_FistLoadAOA();
}

void MediationAdsController::Active_FirstLoadRewardedAd() {
  // InitActiveMediation calls this too, so isActiveLoadRewardAd is tested: the SDK being ready
  // must not start the load before ActiveCheckFirst_LoadAD has released the format.
  if (isFirstLoadRewardMediation || !Config::isActiveVideoReward || !isActiveLoadRewardAd) return;
  isFirstLoadRewardMediation = true;
  LoadRewardedAd();
}

void MediationAdsController::Active_FirstLoadInterAd() {
  if (isFirstLoadInterMediation) return;
  isFirstLoadInterMediation = true;
  LoadInterstitial();
}

void MediationAdsController::Active_FirstLoadBanner() {
  if (isFirstLoadBannerMediation) return;
  isFirstLoadBannerMediation = true;
  LoadBanner();
}

// Loads.

void MediationAdsController::LoadRewardedAd() {
  // Too early for the SDK: the wish is noted and InitActiveMediation repeats the call. The
  // interstitial and banner loads wait in the same way.
  if (!isInitMediation) {
    isWaitActiveRewardAd = true;
    return;
  }
  isWaitActiveRewardAd = false;
  if (ConfigIdsAds::RewardedAdUnitId.empty()) return;
  sdk.LoadAd(MediationFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId);
}

void MediationAdsController::LoadInterstitial() {
  if (!isInitMediation) {
    isWaitActiveInterAd = true;
    return;
  }
  isWaitActiveInterAd = false;
  if (ConfigIdsAds::InterstitialAdUnitId.empty()) return;
  sdk.LoadAd(MediationFormat::Interstitial, ConfigIdsAds::InterstitialAdUnitId);
}

void MediationAdsController::LoadBanner() {
  if (!isInitMediation) {
    isWaitActiveBannerAd = true;
    return;
  }
  isWaitActiveBannerAd = false;
  if (ConfigIdsAds::BannerAdUnitId.empty()) return;
  const std::string& id = ConfigIdsAds::BannerAdUnitId;
  sdk.CreateBanner(id, ConfigIdsAds::bannerPosition);
  sdk.SetBannerExtraParameter(id, "adaptive_banner", "true");
  sdk.SetBannerPlacement(id, "Banner");
  sdk.SetBannerBackgroundColor(id, engine::Color{0, 0, 0, 0});
}

void MediationAdsController::Request_Banner2() {
  if (AdsController::SCREEN_SHOW_BANNER) LoadBanner();
}

// Availability and shows.

bool MediationAdsController::IsInterAvailable() {
  // The SDK is asked first, once it is ready, and the second network when the SDK has nothing.
  // ShowInter keeps the same order, and the two should change together.
  if (isInitMediation && !ConfigIdsAds::InterstitialAdUnitId.empty() &&
      sdk.IsAdReady(MediationFormat::Interstitial, ConfigIdsAds::InterstitialAdUnitId)) {
    return true;
  }
  return AppOpenAdManager::Instance().IsInterAvailableSecond();
}

bool MediationAdsController::IsRewardedVideoAvailable(const std::string&) {
  if (isInitMediation && !ConfigIdsAds::RewardedAdUnitId.empty() &&
      sdk.IsAdReady(MediationFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId)) {
    return true;
  }
  return AppOpenAdManager::Instance().IsRewardedVideoAvailableSecond();
}

bool MediationAdsController::ShowInter(const std::function<void(bool)>& onCompleted, const std::string& placement) {
  if (isInitMediation && !ConfigIdsAds::InterstitialAdUnitId.empty() &&
      sdk.IsAdReady(MediationFormat::Interstitial, ConfigIdsAds::InterstitialAdUnitId)) {
    Config::showInterOnPause = false;
    sdk.ShowAd(MediationFormat::Interstitial, ConfigIdsAds::InterstitialAdUnitId, placement.empty() ? "unknown" : placement);
    // True means handed to the network, not watched or closed.
    if (onCompleted) onCompleted(true);
    return true;
  }
  if (AppOpenAdManager::Instance().ShowInterstitialAd()) {
    if (onCompleted) onCompleted(true);
    return true;
  }
  if (onCompleted) onCompleted(false);
  return false;
}

bool MediationAdsController::ShowRewardedVideo(std::function<void(bool)> onCompleted, const std::string& where) {
  // Kept for OnRewardReceived, which reports the place when the reward arrives.
  strWhere = where.empty() ? "unknown" : where;
  if (isInitMediation && !ConfigIdsAds::RewardedAdUnitId.empty() &&
      sdk.IsAdReady(MediationFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId)) {
    Config::showInterOnPause = false;
    // A reward still pending from the last ad goes now: this show has the floor.
    mOnRewardedAdCompleted.Arm(std::move(onCompleted));
    rewardedShows++;
    sdk.ShowAd(MediationFormat::Rewarded, ConfigIdsAds::RewardedAdUnitId, strWhere);
    return true;
  }
  return AppOpenAdManager::Instance().ShowRewardedAd(std::move(onCompleted), where);
}

// A reward counts when the newest show has started and was displayed. With one ad on screen, shows
// and starts are both 1. Asking for a second makes shows 2, so a late reward of the first is
// dropped while starts is still 1.
void MediationAdsController::OnRewardReceived() {
  // The reward of an older ad (its callback went when the newer one was shown), or of none.
  if (rewardedStarts != rewardedShows || !lastStartDisplayed) return;
  auto done = mOnRewardedAdCompleted.Take(world.Time().unscaledTime);
  if (!done) return;
  done(true);
  if (AdsController* c = AdsController::instance.Get()) c->RewardVideoComplete(strWhere);
}

void MediationAdsController::OnRewardedDisplayed() {
  rewardedStarts++;
  lastStartDisplayed = true;
}

void MediationAdsController::OnRewardedDisplayFailed() {
  // A failed display counts as a start and an end, so the totals stay level without a hidden
  // report. After one failure shows, starts and ends are all 1. lastStartDisplayed is false so
  // that these equal counts do not let a reward through.
  rewardedStarts++;
  rewardedEnds++;
  lastStartDisplayed = false;
}

void MediationAdsController::OnRewardedHidden() {
  // If the first ad's end arrives after a second show, ends is 1 and shows is 2, so the second
  // ad's callback is left untouched.
  rewardedEnds++;
  // An older ad's end: the pending callback belongs to the ad shown since.
  if (rewardedEnds != rewardedShows) return;
  // The reward notice may still be on its way: it has a few seconds to arrive.
  mOnRewardedAdCompleted.Closed(world.Time().unscaledTime);
}

// Banner and medium rectangle.

void MediationAdsController::ShowBannerAd() {
  if (!ConfigIdsAds::BannerAdUnitId.empty()) sdk.ShowBanner(ConfigIdsAds::BannerAdUnitId);
}

void MediationAdsController::HideBannerAd() {
  if (!ConfigIdsAds::BannerAdUnitId.empty()) sdk.HideBanner(ConfigIdsAds::BannerAdUnitId);
}

void MediationAdsController::ShowMRec() {
  if (!isMRecAdActive || ConfigIdsAds::MRecAdUnitId.empty()) return;
  sdk.ShowMRec(ConfigIdsAds::MRecAdUnitId);
  // Holds back a standard banner whose first load arrives while the rectangle is up;
  // OnBannerLoaded reads it.
  isActiveMRec = true;
}

void MediationAdsController::HideMRec() {
  if (!isMRecAdActive || ConfigIdsAds::MRecAdUnitId.empty()) return;
  sdk.HideMRec(ConfigIdsAds::MRecAdUnitId);
  isActiveMRec = false;
}

void MediationAdsController::OnDestroy() {
  if (AppOpenOn() && appStateSubscription != 0) {
    second.UnsubscribeAppState(appStateSubscription);
    // Zeroed so the destructor does not unsubscribe again. If the app-open switches are off by
    // now, this block is skipped and the destructor does it.
    appStateSubscription = 0;
  }
}

}  // namespace Lumo

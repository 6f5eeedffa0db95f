// AppOpenAdManager: the second network's loads, shows and events. Completions and events come on
// the network's threads; they set the showing flags and the gap there and hand the rest (the ads
// kept, callbacks, tracking, reloads) to the main thread.
#include "ads/appopen/AppOpenAdManager.h"

#include "ads/AdTracking.h"
#include "ads/AdsController.h"
#include "ads/ConfigIdsAds.h"
#include "ads/MediationAdsController.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/MainThreadDispatcher.h"
#include "norvo/util/NUuid.h"
#include "tracking/Config.h"

namespace Lumo {
namespace {

// Keeps the second network's ads in one lazily made manager: a rewarded ad, an interstitial, an
// app-open ad and a collapsible banner. Rewarded, interstitial and banner loads asked for before
// start-up leave a wait flag, and InitActive runs them. A loaded full-screen ad is kept until it
// is shown, and its close or failed opening asks for the next one. Reports from the network carry
// a copy of `alive` and are queued for the main thread, where that copy and the slot are checked
// before the manager is touched. Rewards and closes are matched to shows by number, banner events
// to their view by generation.
std::unique_ptr<AppOpenAdManager>& Slot() {
  static std::unique_ptr<AppOpenAdManager> slot;
  return slot;
}

std::string NewRequestId() { return norvo::NUuid::NewV4(); }

}  // namespace

// The manager is bound to the world that is current at the first call and keeps it until Reset,
// even if another world becomes current. The assert therefore matters only when the slot is empty.
AppOpenAdManager& AppOpenAdManager::Instance() {
  auto& slot = Slot();
  if (!slot) {
    engine::World* world = engine::World::Current();
    VEXA_ASSERT(world != nullptr, "AppOpenAdManager::Instance() needs a current world");
    slot = std::make_unique<AppOpenAdManager>(*world);
  }
  return *slot;
}

// Destroying the manager turns its `alive` false, so work already queued for it does nothing. The
// shared flags are static and outlive it, so they are put back separately.
void AppOpenAdManager::Reset() {
  Slot().reset();
  ResetShared();
}

void AppOpenAdManager::ResetShared() {
  inited = false;
  ConfigOpenApp = true;
  ConfigResumeApp = true;
  ResumeFromAds = false;
  isActiveCountTimeLoaded = false;
  isActiveBannerCollap = false;
  firstShowBanner = false;
  isBannerLoaded = false;
  isBannerCollapLoaded = false;
}

AppOpenAdManager::AppOpenAdManager(engine::World& world) : world(world), network(services::SecondNetworkOf(world)) {}

// `alive` goes false before the banner is destroyed, so an event raised by that call already finds
// the manager gone.
AppOpenAdManager::~AppOpenAdManager() {
  *alive = false;
  if (_bannerView) _bannerView->Destroy();
}

void AppOpenAdManager::Main(std::function<void(AppOpenAdManager&)> action) {
  // The manager of that moment: one made again after a reset must not get an old ad's event.
  AppOpenAdManager* now = Slot().get();
  if (now == nullptr) return;
  // Both checks run again on the main thread because a reset can fall between queueing and
  // running. After one, Slot() may hold a new manager while the captured `alive` is false, and the
  // action is dropped. Actions take the manager as an argument instead of capturing `this`.
  MainThreadDispatcher::Enqueue([alive = now->alive, action = std::move(action)] {
    if (*alive && Slot()) action(*Slot());
  });
}

// Converts millionths of a currency unit to units: 12500 becomes about 0.0125.
float AppOpenAdManager::PaidValue(int64_t valueMicros) {
  return static_cast<float>(valueMicros) * 0.000001f;
}

// Called from the paid events on the network's threads. The amount is worked out and the format
// name copied before queueing, so the queued work does not depend on either pointer. A null value
// is not reported.
void AppOpenAdManager::LogValueAnalytics(const services::AdValue* value, const char* format) {
  if (value == nullptr) return;
  const float amount = PaidValue(value->valueMicros);
  // Tracking is main-thread only.
  MainThreadDispatcher::Enqueue([amount, format = std::string(format)] { AdTracking::LogSecondNetworkRevenue(amount, format); });
}

// Start-up and the loads that waited for it.

void AppOpenAdManager::InitActive() {
  // Must be set before the waiting loads run: each of them tests it and would otherwise only raise
  // its wait flag again.
  inited = true;
  // Loads asked for while the network was starting run now, whether or not the first-open
  // window has ended by then.
  CheckWaitLoadAd();
}

// Each load clears its own wait flag, so several requests made during start-up end in one load per
// format.
void AppOpenAdManager::CheckWaitLoadAd() {
  if (!inited) return;
  if (isWaitRewardAd) LoadRewardedAd();
  if (isWaitInterAd) LoadInterstitialAd();
  if (isWaitBannerAd) LoadBannerAd();
}

// Works once per manager. The flag is set even if the network is still starting, because the wait
// flag then carries the request on to InitActive.
void AppOpenAdManager::LoadRewardPre() {
  if (isActiveFirstLoad_Reward) return;
  isActiveFirstLoad_Reward = true;
  LoadRewardedAd();
}

void AppOpenAdManager::LoadInterPre() {
  if (isActiveFirstLoad_Inter) return;
  isActiveFirstLoad_Inter = true;
  LoadInterstitialAd();
}

void AppOpenAdManager::LoadBannerPre() {
  if (isActiveFirstLoad_Banner) return;
  isActiveFirstLoad_Banner = true;
  // Clears isActiveBannerCollap, so unless a show is asked for meanwhile, OnBannerLoaded treats
  // this as a preload and does not leave the banner up.
  HideBannerCollap();
  LoadBannerAd();
}

// Backup rewarded ad.

void AppOpenAdManager::LoadRewardedAd() {
  if (!inited) {
    isWaitRewardAd = true;
    return;
  }
  isWaitRewardAd = false;
  if (ConfigIdsAds::_adRewardID.empty()) return;
  // The old ad goes before the new one is requested, so no rewarded ad is available until the load
  // succeeds.
  if (_rewardedAd) _rewardedAd->Destroy();
  _rewardedAd.reset();
  network.Load(services::SecondFormat::Rewarded, ConfigIdsAds::_adRewardID, {},
               [alive = alive](std::shared_ptr<services::FullScreenAd> loaded, std::optional<services::SecondAdError> error) {
                 // A failed load leaves _rewardedAd empty and is not repeated from here; the next
                 // LoadRewardedAd call tries again.
                 if (error || !loaded) {
                   engine::log::Info("ads", "second network: rewarded load failed ({})", error ? error->message : "no ad");
                   return;
                 }
                 if (*alive) Main([loaded](AppOpenAdManager& m) { m.OnRewardedLoaded(loaded); });
               });
}

void AppOpenAdManager::OnRewardedLoaded(std::shared_ptr<services::FullScreenAd> loaded) {
  _rewardedAd = loaded;
  // Holds the number of the show this ad was used for, 0 until ShowRewardedAd writes it. Each ad
  // has its own counter, shared with its close handler, so a newer ad loaded later cannot change
  // what an older ad's close reports.
  auto showOfAd = std::make_shared<std::atomic<uint64_t>>(0);
  rewardedShowOfAd = showOfAd;
  services::FullScreenAdEvents events;
  events.onPaid = [](const services::AdValue& v) { LogValueAnalytics(&v, "rewarded"); };
  events.onOpened = [] { AdsController::rewardAdShowing = true; };
  events.onClosed = [alive = alive, showOfAd] {
    // Runs at once on the reporting thread, and even when the manager is gone; only the reload and
    // the callback's bookkeeping need the manager.
    AdsController::CloseVideoRewarded();
    if (!*alive) return;
    Main([show = showOfAd->load()](AppOpenAdManager& m) {
      m.LoadRewardedAd();
      m.ClickCloseVideo(show);
      AdsController::rewardAdShowing = false;
    });
  };
  events.onFailedToOpen = [alive = alive](const services::SecondAdError&) {
    if (!*alive) return;
    Main([](AppOpenAdManager& m) {
      m.LoadRewardedAd();
      AdsController::rewardAdShowing = false;
    });
  };
  loaded->SetEvents(std::move(events));
}

bool AppOpenAdManager::IsRewardedVideoAvailableSecond() const {
  return inited && _rewardedAd != nullptr && _rewardedAd->CanShowAd();
}

// Returns true when Show was called, which says nothing yet about a reward. Without an ad unit id
// it returns false and leaves the callback uncalled; with an id but no ready ad it tells the
// callback false first.
bool AppOpenAdManager::ShowRewardedAd(std::function<void(bool)> onCompleted, const std::string& where) {
  if (ConfigIdsAds::_adRewardID.empty()) return false;
  strWhere = where.empty() ? "unknown" : where;
  if (!IsRewardedVideoAvailableSecond()) {
    if (onCompleted) onCompleted(false);
    return false;
  }
  Config::showInterOnPause = false;
  // A reward still pending from the last ad goes now: this show has the floor.
  mOnRewardedAdCompletedSecond.Arm(std::move(onCompleted));
  // The number is stored in the ad's counter before Show, so the close event cannot read 0. The
  // reward handler captures the same number by value.
  const uint64_t show = ++rewardedShows;
  if (rewardedShowOfAd) rewardedShowOfAd->store(show);
  _rewardedAd->Show([alive = alive, show](const services::AdReward&) {
    MainThreadDispatcher::Enqueue([alive, show] {
      if (*alive && Slot()) Slot()->OnRewardEarned(show);
    });
  });
  return true;
}

// Pays a show at most once, since Take empties the pending callback. With the ad closed at second
// 100, a notice at 104 pays; one at 106 is past the five-second limit, so Take tells the callback
// false and returns nothing, and RewardVideoComplete is skipped.
void AppOpenAdManager::OnRewardEarned(uint64_t show) {
  // The reward of an older ad, whose callback went when the newer one was shown.
  if (show != rewardedShows) return;
  auto done = mOnRewardedAdCompletedSecond.Take(world.Time().unscaledTime);
  if (!done) return;
  done(true);
  if (AdsController* c = AdsController::instance.Get()) c->RewardVideoComplete(strWhere);
}

void AppOpenAdManager::ClickCloseVideo(uint64_t show) {
  // An older ad's close: the pending callback belongs to the ad shown since.
  if (show != rewardedShows) return;
  // The reward notice may still be on its way: the pending callback waits a few seconds for it.
  mOnRewardedAdCompletedSecond.Closed(world.Time().unscaledTime);
}

// Backup interstitial.

void AppOpenAdManager::LoadInterstitialAd() {
  if (!inited) {
    isWaitInterAd = true;
    return;
  }
  isWaitInterAd = false;
  if (ConfigIdsAds::_adInterID.empty()) return;
  if (_interstitialAd) _interstitialAd->Destroy();
  _interstitialAd.reset();
  network.Load(services::SecondFormat::Interstitial, ConfigIdsAds::_adInterID, {},
               [alive = alive](std::shared_ptr<services::FullScreenAd> loaded, std::optional<services::SecondAdError> error) {
                 if (error || !loaded) {
                   engine::log::Info("ads", "second network: interstitial load failed ({})", error ? error->message : "no ad");
                   return;
                 }
                 if (!*alive) return;
                 MainThreadDispatcher::Enqueue([alive, loaded] {
                   if (*alive && Slot()) Slot()->OnInterLoaded(loaded);
                 });
               });
}

// Installs the handlers before the ad can be shown from here. The display is logged when the ad
// closes, so a failed opening logs none; both outcomes request the next interstitial.
void AppOpenAdManager::OnInterLoaded(std::shared_ptr<services::FullScreenAd> loaded) {
  _interstitialAd = loaded;
  services::FullScreenAdEvents events;
  events.onPaid = [](const services::AdValue& v) { LogValueAnalytics(&v, "interstitial"); };
  events.onOpened = [] { AdsController::interAdShowing = true; };
  events.onClosed = [alive = alive] {
    AdsController::CloseInterShow();
    if (!*alive) return;
    Main([](AppOpenAdManager& m) {
      m.LoadInterstitialAd();
      AdsController::interAdShowing = false;
      AdTracking::LogInterDisplayed();
    });
  };
  events.onFailedToOpen = [alive = alive](const services::SecondAdError&) {
    if (!*alive) return;
    Main([](AppOpenAdManager& m) {
      m.LoadInterstitialAd();
      AdsController::interAdShowing = false;
    });
  };
  loaded->SetEvents(std::move(events));
}

bool AppOpenAdManager::IsInterAvailableSecond() const {
  return inited && _interstitialAd != nullptr && _interstitialAd->CanShowAd();
}

// True means Show was called. The end of the ad is reported only through the handlers set in
// OnInterLoaded.
bool AppOpenAdManager::ShowInterstitialAd() {
  if (ConfigIdsAds::_adInterID.empty() || !IsInterAvailableSecond()) return false;
  Config::showInterOnPause = false;
  _interstitialAd->Show();
  return true;
}

// App-open ads.

const std::string& AppOpenAdManager::AppOpenId() const {
  switch (tierIndex) {
    case 2:
      return ConfigIdsAds::ID_TIER_2;
    case 3:
      return ConfigIdsAds::ID_TIER_3;
    default:
      return ConfigIdsAds::ID_TIER_1;
  }
}

void AppOpenAdManager::LoadAd() {
  MainThreadDispatcher::Enqueue([alive = alive] {
    if (*alive && Slot()) Slot()->LoadAOA();
  });
}

// Unlike the rewarded and interstitial loads, this leaves the kept ad in place; OnAppOpenLoaded
// replaces it once the new one has arrived.
void AppOpenAdManager::LoadAOA() {
  network.Load(services::SecondFormat::AppOpen, AppOpenId(), {},
               [alive = alive](std::shared_ptr<services::FullScreenAd> loaded, std::optional<services::SecondAdError> error) {
                 if (!*alive) return;
                 MainThreadDispatcher::Enqueue([alive, loaded, failed = error.has_value() || !loaded] {
                   if (!*alive || !Slot()) return;
                   if (failed) {
                     Slot()->OnAppOpenFailed();
                   } else {
                     Slot()->OnAppOpenLoaded(loaded);
                   }
                 });
               });
}

// Moves down one tier per failure. With three tiers and a start at 1, the first failure requests
// tier 2 and the second tier 3; the third makes the index 4, which returns to 1 without a load.
void AppOpenAdManager::OnAppOpenFailed() {
  // Three attempts in a row, then none until the next trigger.
  if (++tierIndex > kTiers) {
    tierIndex = 1;
    return;
  }
  LoadAOA();
}

void AppOpenAdManager::OnAppOpenLoaded(std::shared_ptr<services::FullScreenAd> loaded) {
  if (ad) ad->Destroy();
  ad = std::move(loaded);
  // A success ends the run of failures, so the next load starts from the first tier again.
  tierIndex = 1;
  loadTime = timeSource();
  if (adapter != nullptr) adapter->FirstLoadAOA_Done();
  if (!showFirstOpen && ConfigOpenApp && AdsController::AOA_FIRST_OPEN_ACTIVE) {
    // Set even when the Config flags below then forbid the show: the first-open chance is used up,
    // and later loads only store their ad.
    showFirstOpen = true;
    if (Config::ENABLE_AOA_ACTIVE && Config::isActiveAOA) ShowAdIfAvailable();
  }
}

// Age is measured with the same timeSource that stamped loadTime. An ad exactly kAdMaxAge old
// already counts as expired.
bool AppOpenAdManager::IsAdAvailable() const { return ad != nullptr && timeSource() - loadTime < kAdMaxAge; }

// With no ad, or an expired one, this only starts a load. The loaded ad is not shown on arrival
// unless the first-open show is still due.
void AppOpenAdManager::ShowAdIfAvailable() {
  if (!IsAdAvailable()) {
    LoadAOA();
    return;
  }
  // The ad on screen stays in `ad` until its close is handled, so IsAdAvailable alone would not
  // stop a second show.
  if (isShowingAd) return;
  // App-open handlers are attached here and not at load time, and must be in place before Show so
  // that the opening and closing are seen.
  services::FullScreenAdEvents events;
  events.onClosed = [this, alive = alive] {
    AdsController::CloseAOAShow();
    if (!*alive) return;
    isShowingAd = false;
    Main([](AppOpenAdManager& m) {
      m.ad.reset();
      m.LoadAOA();
    });
  };
  // isShowingAd is raised only by onOpened, so a failed opening has nothing to lower; it just
  // drops the ad and requests another.
  events.onFailedToOpen = [alive = alive](const services::SecondAdError&) {
    if (!*alive) return;
    MainThreadDispatcher::Enqueue([alive] {
      if (!*alive || !Slot()) return;
      Slot()->ad.reset();
      Slot()->LoadAOA();
    });
  };
  events.onOpened = [this, alive = alive] {
    if (!*alive) return;
    isShowingAd = true;
    MainThreadDispatcher::Enqueue([] { AdTracking::LogAppOpenDisplayed(); });
  };
  events.onPaid = [](const services::AdValue& v) { LogValueAnalytics(&v, "app_open"); };
  ad->SetEvents(std::move(events));
  Config::showInterOnPause = false;
  ad->Show();
}

// The collapsible banner.

void AppOpenAdManager::LoadBannerAd() {
  if (!inited) {
    isWaitBannerAd = true;
    return;
  }
  isWaitBannerAd = false;
  // One banner load at a time: the flag stays up until OnBannerLoaded or OnBannerFailed lowers it.
  if (isActiveCountTimeLoaded) return;
  // Tested before the flag is raised; with no request made, no answer would come to lower it
  // again.
  if (ConfigIdsAds::_adUnitId.empty()) return;
  isActiveCountTimeLoaded = true;
  if (AdsController* c = AdsController::instance.Get()) {
    // Both outcomes of the load, in OnBannerLoaded and OnBannerFailed, cancel what is armed here.
    c->ResetActiveLoadBannerCollap(kBannerLoadGuard);
    c->CancelReloadBannerCollapOnFailLoad();
  }
  if (_bannerView) _bannerView->Destroy();
  isBannerLoaded = false;
  isBannerCollapLoaded = false;
  _bannerView = network.CreateBanner(ConfigIdsAds::_adUnitId);
  // Numbers the banner views. If view 5 reports after view 6 was created, the queued event finds 6
  // in bannerGeneration and is dropped, so it cannot change the state of the newer load.
  const uint64_t generation = ++bannerGeneration;
  services::BannerEvents events;
  auto onMain = [alive = alive, generation](void (AppOpenAdManager::*call)()) {
    MainThreadDispatcher::Enqueue([alive, generation, call] {
      if (!*alive || !Slot() || Slot()->bannerGeneration != generation) return;
      (Slot().get()->*call)();
    });
  };
  events.onLoaded = [onMain] { onMain(&AppOpenAdManager::OnBannerLoaded); };
  events.onLoadFailed = [onMain](const services::SecondAdError&) { onMain(&AppOpenAdManager::OnBannerFailed); };
  events.onPaid = [](const services::AdValue& v) { LogValueAnalytics(&v, "collapsible_banner"); };
  // Set before LoadAd so that no outcome of the load is missed.
  _bannerView->SetEvents(std::move(events));
  services::AdRequest request;
  // The request id is made anew for each load.
  request.extras = {{"collapsible", "bottom"}, {"collapsible_request_id", NewRequestId()}};
  _bannerView->LoadAd(request);
}

// Chooses between three outcomes. If the ordinary banner is wanted and is not a back-fill, this
// one is not shown and a hide follows after a second. If the collapsible banner is wanted, it is
// shown and stays. Otherwise it is shown for one second and then hidden.
void AppOpenAdManager::OnBannerLoaded() {
  isBannerLoaded = true;
  isBannerCollapLoaded = true;
  AdsController* c = AdsController::instance.Get();
  // Tested before ShowBannerCollap below sets firstShowBanner, so this happens only while no
  // collapsible banner has been asked to show.
  if (!firstShowBanner && c != nullptr) c->ActiveCountTimeResetCollapBanner();
  isActiveCountTimeLoaded = false;
  if (c != nullptr) c->CancelResetActiveLoadBannerCollap();
  const bool backFill = c != nullptr && c->backFillBannerCollap;
  // The one-second hides count real time: a paused game (a panel up) must not keep an expanded
  // banner over it.
  if (AdsController::isCallShowBanner && !backFill) {
    if (c != nullptr) c->Later("COLLAP_HIDE", 1, [] { if (Slot()) Slot()->HideBannerCollap(); }, true);
  } else if (isActiveBannerCollap) {
    isBannerLoaded = false;
    ShowBannerCollap();
  } else {
    ShowBannerCollap();
    // ShowBannerCollap has just raised the flag; lowering it marks this show as temporary. If a
    // real show is asked for within the second, the flag is up again and the timer leaves the
    // banner alone.
    isActiveBannerCollap = false;
    if (c != nullptr) {
      c->Later("COLLAP_HIDE", 1, [] {
        if (Slot() && !isActiveBannerCollap) Slot()->HideBannerCollap();
      }, true);
    }
  }
}

void AppOpenAdManager::OnBannerFailed() {
  isBannerLoaded = false;
  isBannerCollapLoaded = false;
  // Lowered before the retry is arranged, since LoadBannerAd returns early while it is up.
  isActiveCountTimeLoaded = false;
  if (AdsController* c = AdsController::instance.Get()) {
    c->CancelResetActiveLoadBannerCollap();
    c->ReloadBannerCollapOnFailLoad(kBannerFailReload);
  }
}

// With no view yet, this starts a load and leaves isActiveBannerCollap up, which makes
// OnBannerLoaded show the banner when it arrives.
void AppOpenAdManager::ShowBannerCollap() {
  isActiveBannerCollap = true;
  firstShowBanner = true;
  if (!_bannerView) {
    LoadBannerAd();
    return;
  }
  // The loaded banner now counts as used, which lets ResetShowBannerCollap replace it next time.
  isBannerLoaded = false;
  AdsController* c = AdsController::instance.Get();
  if (c != nullptr && c->backFillBannerCollap) {
    c->backFillBannerCollap = false;
    c->HideBannerAd();
  }
  _bannerView->Show();
}

// The view is hidden but kept, so a later show needs no new load.
void AppOpenAdManager::HideBannerCollap() {
  isActiveBannerCollap = false;
  if (_bannerView) _bannerView->Hide();
}

// Replaces the view only when a show was asked for before, no load is running and the loaded
// banner has been used. ShowBannerCollap then finds no view and loads a new one. A banner that is
// loaded but not yet shown is kept and shown as it is.
void AppOpenAdManager::ResetShowBannerCollap() {
  if (firstShowBanner && !isActiveCountTimeLoaded && !isBannerLoaded && _bannerView) {
    _bannerView->Destroy();
    _bannerView.reset();
  }
  ShowBannerCollap();
}

// Only an error is logged, and its text is copied for the main thread.
void AppOpenAdManager::OpenAdInspector() {
  network.OpenAdInspector([](std::optional<std::string> error) {
    if (error) {
      const std::string text = *error;
      MainThreadDispatcher::Enqueue([text] { engine::log::Info("ads", "ad inspector: {}", text); });
    }
  });
}

}  // namespace Lumo

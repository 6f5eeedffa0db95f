// The ad controller: its contract for game code played through the SDK stand-ins (what each
// outcome calls back, once, on the main thread), the gates in front of an interstitial, the gaps
// between full-screen ads, the start-up hooks, the banners, and ids that switch formats off.
#include <thread>

#include "ads/AdPlacement.h"
#include "engine/core/World.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::AdsController;
using Lumo::Config;
using services::InterstitialOutcome;
using services::MediationFormat;
using services::RewardedOutcome;

/// What a caller saw: each call's value and whether it came on the test's (main) thread.
struct Calls {
  // In order of arrival. The length matters as much as the values: an empty list means no call
  // came, and {true, true} would be a double one.
  std::vector<bool> values;
  // Once false it stays false, so a single call on the wrong thread is not hidden by later ones.
  bool allOnMain = true;
  // The thread that calls this counts as the main one. The returned function points back at this
  // object, which must outlive any call that may still come.
  std::function<void(bool)> Callback() {
    return [this, main = std::this_thread::get_id()](bool v) {
      values.push_back(v);
      allOnMain = allOnMain && std::this_thread::get_id() == main;
    };
  }
};

class AdsControllerTest : public ads_test::AdsFixture {};

// Each case is checked twice, while the ad is on screen and after it has ended. A watched rewarded
// ad goes from {} to {true}; an interstitial already has {true} while showing, and closing it must
// add nothing.
TEST_F(AdsControllerTest, EachOutcomeCallsBackAsTheContractSaysOnceAndOnTheMainThread) {
  struct Case {
    const char* name;
    bool rewarded;
    std::function<void(services::LocalMediationSdk&)> queue;
    /// What the caller has seen while the ad is still on screen, and in the end.
    std::vector<bool> whileShown;
    std::vector<bool> after;
  };
  const std::vector<Case> cases = {
      {"rewarded, watched to the end", true, [](auto& n) { n.QueueRewarded(RewardedOutcome::Reward); }, {}, {true}},
      {"rewarded, closed early", true, [](auto& n) { n.QueueRewarded(RewardedOutcome::Closed); }, {}, {}},
      {"rewarded, no ad", true, [](auto& n) { n.QueueRewarded(RewardedOutcome::NoFill); }, {}, {}},
      {"interstitial, shown", false, [](auto& n) { n.QueueInterstitial(InterstitialOutcome::Shown); }, {true}, {true}},
  };
  AdsController& ads = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads_test::Advance(60);  // past any gap an earlier case left
    Config::isActiveInter = true;  // a reward moves the fresh player's segment, which turns it off
    // Queued before the request, so that this outcome is there for the show that follows.
    c.queue(Net());
    // New for each case, so a call from one case is not counted in the next.
    Calls calls;
    if (c.rewarded) {
      ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::ShieldPopUp);
    } else {
      ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, false);
    }
    // One second in, the ad is still on screen; the first comparison depends on that.
    Seconds(1);
    Settle();
    EXPECT_EQ(calls.values, c.whileShown);
    // Long enough for the ad to end, which the panel check below confirms.
    Seconds(6);
    Settle();
    EXPECT_FALSE(Net().PanelShowing());
    // Compares the whole list, so a repeated callback fails as surely as a missing one.
    EXPECT_EQ(calls.values, c.after);
    EXPECT_TRUE(calls.allOnMain);
    EXPECT_FALSE(AdsController::rewardAdShowing);
    EXPECT_FALSE(AdsController::interAdShowing);
  }
}

// Nothing is queued for the third attempt, which then plays through to the reward. All three
// attempts share one `calls`, so the single true also shows that the first two called nothing and
// did not stand in the way of the next request.
TEST_F(AdsControllerTest, AskingAgainAfterNothingWasCalledAsksAgain) {
  AdsController& ads = Make();
  Net().QueueRewarded(RewardedOutcome::NoFill);
  Net().QueueRewarded(RewardedOutcome::Closed);
  Calls calls;
  for (int attempt = 0; attempt < 3; ++attempt) {
    ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::BuffNormal);
    Seconds(6);
    Settle();
  }
  EXPECT_EQ(calls.values, std::vector<bool>{true}) << "no ad, then closed early, then the reward";
}

TEST_F(AdsControllerTest, EachInterstitialGateStopsTheRequestWithoutACallback) {
  struct Case {
    const char* name;
    // Runs after the loop has opened every gate, so a stopped case is stopped by the one thing it
    // changes.
    std::function<void()> arrange;
    bool popupBack;
    /// The ad is shown, and what the caller sees.
    bool shown;
    // A stopped request leaves this empty: the caller gets no call at all, not a false.
    std::vector<bool> calls;
  };
  // The last two cases pin the edge of the gap: ending exactly now still blocks, ending one
  // millisecond ago lets the ad through.
  const std::vector<Case> cases = {
      {"every gate open", [] {}, false, true, {true}},
      {"format off", [] { Config::isActiveInter = false; }, false, false, {}},
      {"switched off remotely", [] { Config::ACTIVE_INTER_ADS = false; }, false, false, {}},
      {"asked by a popup's back", [] {}, true, false, {}},
      {"asked by a popup's back, allowed", [] { Config::ENABLE_INTER_BACK_POPUP = true; }, true, true, {true}},
      {"below the level", [] { AdsController::VALUE_CONFIG_INTER_LEVEL_SHOW = 1; }, false, false, {}},
      {"the gap ends exactly now", [] { AdsController::m_TimeShowInterstitial = ads_test::FakeNow(); }, false, false, {}},
      {"the gap ended a moment ago",
       [] { AdsController::m_TimeShowInterstitial = ads_test::FakeNow() - std::chrono::milliseconds(1); }, false, true, {true}},
  };
  AdsController& ads = MakeScripted();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These settings are static and would carry over from the case before, so each round opens all
    // the gates again before `arrange` closes one.
    ads_test::Advance(60);
    Config::isActiveInter = true;
    Config::ACTIVE_INTER_ADS = true;
    Config::ENABLE_INTER_BACK_POPUP = false;
    AdsController::VALUE_CONFIG_INTER_LEVEL_SHOW = 0;
    scripted->SetReady(MediationFormat::Interstitial);
    // Drops the calls of earlier cases, so the count of shows below is this case's own.
    scripted->ClearCalls();
    c.arrange();
    // Read after `arrange`, since two of the cases move the gap themselves.
    const auto gapBefore = AdsController::m_TimeShowInterstitial.load();
    Calls calls;
    ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, c.popupBack);
    // Checked straight after the request with no Settle between: the interstitial's true arrives
    // inside ShowInterAd.
    EXPECT_EQ(calls.values, c.calls);
    EXPECT_EQ(scripted->Count("show interstitial Lose_Panel"), c.shown ? 1u : 0u);
    if (c.shown) {
      // The gap moves as soon as the ad is shown, to ten seconds from now, without waiting for it
      // to close.
      EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(), ads_test::FakeNow() + std::chrono::seconds(10));
    } else {
      EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(), gapBefore) << "a stopped request moves no gap";
    }
  }
}

TEST_F(AdsControllerTest, NothingReadyCallsNothingAndAShowThatFailsCallsFalse) {
  AdsController& ads = MakeScripted();
  // Gets past any gap, so that the missing ad is what stops the request.
  ads_test::Advance(60);
  Calls calls;
  ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, false);
  EXPECT_TRUE(calls.values.empty()) << "nothing ready is a gate";
  EXPECT_EQ(scripted->Count("show interstitial Lose_Panel"), 0u);
  // Ready when asked, gone when shown (the adapter finds none on either network): false, no gap.
  const auto gap = AdsController::m_TimeShowInterstitial.load();
  // Calls the adapter directly, past the controller's gates, to reach a show that finds no ad.
  // Here the caller does hear false, unlike at a gate.
  Lumo::MediationAdsController& adapter = Adapter();
  EXPECT_FALSE(adapter.ShowInter(calls.Callback(), Lumo::AdPlacement::LosePanel));
  EXPECT_EQ(calls.values, std::vector<bool>{false});
  EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(), gap);
}

// An interstitial's close sets the gap to ten seconds from now outright, so 30 becomes 10. The
// other two keep the later time: a rewarded close turns 1 into 10 but leaves 30, and an app-open
// close turns -5 into 1 but leaves 30.
TEST_F(AdsControllerTest, TheGapMovesAsEachFullScreenAdEndsAndIsNeverShortenedByTheLaterOf) {
  struct Case {
    const char* name;
    /// The gap before, in seconds from now.
    double before;
    std::function<void()> event;
    double after;
  };
  const std::vector<Case> cases = {
      {"interstitial closed", 30, [] { AdsController::CloseInterShow(); }, 10},
      {"rewarded closed, gap nearly over", 1, [] { AdsController::CloseVideoRewarded(); }, 10},
      {"rewarded closed, gap longer", 30, [] { AdsController::CloseVideoRewarded(); }, 30},
      {"app-open closed, gap 30 s", 30, [] { AdsController::CloseAOAShow(); }, 30},
      {"app-open closed, gap over", -5, [] { AdsController::CloseAOAShow(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set directly before each event, so the result does not depend on the case before. Seconds
    // become whole milliseconds to match the clock arithmetic in the expectation.
    AdsController::m_TimeShowInterstitial =
        ads_test::FakeNow() + std::chrono::milliseconds(static_cast<int64_t>(c.before * 1000));
    c.event();
    EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(),
              ads_test::FakeNow() + std::chrono::milliseconds(static_cast<int64_t>(c.after * 1000)));
  }
  // The ads' start sets it to now.
  Make(nullptr, false);
  // The last case left the gap one second ahead, so equality with now shows that the start reset
  // it.
  EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(), ads_test::FakeNow());
}

TEST_F(AdsControllerTest, RewardedOffAsksNothingAndTheRewardComesBeforeTheSegmentCount) {
  AdsController& ads = MakeScripted();
  // An ad is ready throughout, so the missing show below is due to the switch and not to a lack of
  // ads.
  scripted->SetReady(MediationFormat::Rewarded);
  Config::isActiveVideoReward = false;
  Calls calls;
  ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::BuffNormal);
  EXPECT_EQ(scripted->Count("show rewarded BuffNormal"), 0u);

  Config::isActiveVideoReward = true;
  const int32_t before = Config::countRewardedAds;
  // A value the counter would not hold, so a callback that never ran cannot pass for one that saw
  // the right count.
  int32_t countSeenByCallback = -1;
  // Reads the counter at the moment of the call; comparing it with `before` is what proves the
  // order of reward and count.
  ads.ShowRewardedVideo([&](bool v) {
    calls.values.push_back(v);
    countSeenByCallback = Config::countRewardedAds;
  }, {}, Lumo::AdPlacement::BuffNormal);
  ASSERT_EQ(scripted->Count("show rewarded BuffNormal"), 1u);
  // Reports come from another thread, as an SDK's do. The listener is captured as a shared_ptr
  // copy, so the thread has its own hold on it.
  std::thread sdk([l = scripted->listener] {
    l->OnAdDisplayed(ads_test::Ad(MediationFormat::Rewarded));
    l->OnUserRewarded(ads_test::Ad(MediationFormat::Rewarded));
    l->OnAdHidden(ads_test::Ad(MediationFormat::Rewarded));
  });
  sdk.join();
  Settle();
  // `calls` was also given to the request made while the format was off, so a single true shows
  // that request called nothing.
  EXPECT_EQ(calls.values, std::vector<bool>{true});
  EXPECT_EQ(countSeenByCallback, before) << "the game hears of the reward first";
  EXPECT_EQ(Config::countRewardedAds, before + 1);
}

TEST_F(AdsControllerTest, ARewardedAdClosedEarlyOnlyMovesTheGap) {
  AdsController& ads = MakeScripted();
  scripted->SetReady(MediationFormat::Rewarded);
  // Starts the gap at now, so the ten seconds found at the end can be put down to the closing.
  AdsController::m_TimeShowInterstitial = ads_test::FakeNow();
  Calls calls;
  ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::ShieldPopUp);
  // Displayed and hidden with no reward report in between, which is how an early close looks to
  // the listener.
  std::thread sdk([l = scripted->listener] {
    l->OnAdDisplayed(ads_test::Ad(MediationFormat::Rewarded));
    l->OnAdHidden(ads_test::Ad(MediationFormat::Rewarded));
  });
  sdk.join();
  Settle();
  Seconds(6);  // past the wait for a late reward notice
  Settle();
  // Checked after the wait, because a reward notice may follow the hidden report; with none, the
  // caller hears nothing, not even a false.
  EXPECT_TRUE(calls.values.empty());
  EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(), ads_test::FakeNow() + std::chrono::seconds(10));
  EXPECT_FALSE(AdsController::rewardAdShowing);
}

TEST_F(AdsControllerTest, TheHandOverTwiceStartsTheSecondNetworkOnceAndReleasesTheSplashWithoutAppOpenAds) {
  Make(nullptr, false);
  Settle();
  // Still false after the start has settled, so the release below is the work of the first
  // hand-over.
  EXPECT_FALSE(Config::FIRST_LOAD_ADS_DONE);
  // A fresh install's segment has app-open ads off: nothing to wait for.
  AdsController::ActiveFetchConfigDone();
  EXPECT_TRUE(Config::FIRST_LOAD_ADS_DONE) << "released at once";
  // The repeat must not start the second network again; the exact count of "initialize" below
  // would then be 2.
  AdsController::ActiveFetchConfigDone();
  Settle();
  const auto calls = Second().Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "initialize"), 1) << testing::PrintToString(calls);
  EXPECT_TRUE(Adapter().isInitSecondNetworkDone);
}

TEST_F(AdsControllerTest, AppOpenOnWaitsForTheFirstLoadOrTheTenSecondWindow) {
  Make(nullptr, false);
  Settle();
  Config::InitedDetectUser = true;  // the segment keeps the switches below
  // With app-open ads on there is something to wait for, so the same hand-over that released the
  // splash at once in the test above must now leave it waiting.
  Config::isActiveAOA = true;
  AdsController::ActiveFetchConfigDone();
  EXPECT_FALSE(Config::FIRST_LOAD_ADS_DONE);
  // Just past the ten-second window, so the splash is released even if no app-open ad has loaded
  // by then.
  Seconds(10.1);
  Settle();
  EXPECT_TRUE(Config::FIRST_LOAD_ADS_DONE) << "the app-open load or the window, whichever came first";
}

TEST_F(AdsControllerTest, AStandardBannerStandsInForACollapsibleBannerNotLoadedYet) {
  AdsController& ads = Make();
  // With a collapsible banner the standard one starts hidden; without, the game may want it.
  for (bool gameWantsTheBanner : {false, true}) {
    SCOPED_TRACE(gameWantsTheBanner);
    // Stands for the game's own wish to show the standard banner, which the hiding below has to
    // respect.
    AdsController::isCallShowBanner = gameWantsTheBanner;
    // Set again each round so that the collapsible banner counts as not loaded and the standard
    // one has to step in.
    Lumo::AppOpenAdManager::isBannerCollapLoaded = false;
    ads.ShowBannerAdCollap();
    EXPECT_TRUE(ads.backFillBannerCollap);
    EXPECT_TRUE(Net().BannerShowing());
    ads.HideBannerAdCollap();
    EXPECT_FALSE(ads.backFillBannerCollap);
    // Both rounds show the banner while it stands in. After hiding, it is gone when the game did
    // not ask for it and still there when it did.
    EXPECT_EQ(Net().BannerShowing(), gameWantsTheBanner) << "the stand-in goes; the game's own banner stays";
  }
}

TEST_F(AdsControllerTest, AnEmptyOrMalformedIdSwitchesItsFormatOffAndIsReportedByNameOnly) {
  testing_support::TempFolder dir;
  struct Case {
    const char* name;
    std::string ads;
    bool rewardedOn;
    bool interOn;
    // The settings expected in the error log, one line each; empty when nothing should be
    // reported.
    std::vector<std::string> named;
  };
  // 86 characters, half letters and half underscores, accepted as a well-formed key.
  const std::string key = std::string(43, 'k') + std::string(43, '_');
  // An empty id switches its format off without an error line. Capital letters or 15 characters
  // instead of 16 switch it off and are reported. A bad key switches both formats off, while a
  // position out of range is reported and leaves them on.
  const std::vector<Case> cases = {
      {"all set", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "0123456789abcdef",
         "interstitialAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00112233445566ff")",
       true, true, {}},
      {"an empty rewarded id", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "",
         "interstitialAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00112233445566ff")",
       false, true, {}},
      {"ids of the wrong form", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "0123456789ABCDEF",
         "interstitialAdUnitId": "fedcba987654321", "bannerAdUnitId": "00112233445566ff")",
       false, false, {"ads.rewardedAdUnitId", "ads.interstitialAdUnitId"}},
      {"a key of the wrong form", R"("mediationSdkKey": "short-secret", "rewardedAdUnitId": "0123456789abcdef",
         "interstitialAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00112233445566ff")",
       false, false, {"ads.mediationSdkKey"}},
      {"a position out of range", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "0123456789abcdef",
         "interstitialAdUnitId": "fedcba9876543210", "bannerPosition": 9)",
       true, true, {"ads.bannerPosition"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case writes the same file again, so one folder serves them all.
    testing_support::TempFolder::Write(dir / "settings.json", "{\"ads\": {" + c.ads + "}}");
    engine::GameSettings::Sources sources;
    sources.defaults = dir / "settings.json";
    // Keeps variables of the machine running the test from overriding the values in the file.
    sources.useProcessEnvironment = false;
    const engine::GameSettings settings(sources);
    // Starts after the settings are read and before the ids are loaded, so the lines counted are
    // those of Load.
    testing_support::LogCapture log(engine::log::Level::Error);
    Lumo::ConfigIdsAds::Load(settings);
    // Together with one hit per expected name, the total rules out extra error lines.
    EXPECT_EQ(log.Lines().size(), c.named.size());
    for (const std::string& n : c.named) EXPECT_EQ(log.Count(n), 1u) << n;
    // The malformed values themselves must stay out of the log, since one of them stands in the
    // place of a key.
    for (const char* value : {"0123456789ABCDEF", "fedcba987654321", "short-secret"}) EXPECT_EQ(log.Count(value), 0u) << value;
    EXPECT_EQ(Lumo::ConfigIdsAds::MediationOn(Lumo::ConfigIdsAds::RewardedAdUnitId), c.rewardedOn);
    EXPECT_EQ(Lumo::ConfigIdsAds::MediationOn(Lumo::ConfigIdsAds::InterstitialAdUnitId), c.interOn);
  }
}

// The key is too short while the rewarded id is well formed, so it is the key that keeps the
// mediation SDK from initialising. The reward at the end must then come from the second network,
// which has its own rewarded id.
TEST_F(AdsControllerTest, ABadSdkKeyKeepsTheMediationSdkOffWhileTheSecondNetworkServes) {
  testing_support::TempFolder dir;
  testing_support::TempFolder::Write(dir / "settings.json",
                                     R"({"ads": {"mediationSdkKey": "short", "rewardedAdUnitId": "0123456789abcdef",
                                        "second": {"adRewardId": "second-rewarded"}}})");
  engine::GameSettings::Sources sources;
  sources.defaults = dir / "settings.json";
  sources.useProcessEnvironment = false;
  const engine::GameSettings settings(sources);
  AdsController& ads = Make(&settings);
  EXPECT_FALSE(Net().IsInitialized());
  // Availability is asked of the controller as a whole, so one network able to serve is enough.
  EXPECT_TRUE(ads.IsRewardedVideoAvailable(Lumo::AdPlacement::BuffNormal));
  Calls calls;
  ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::BuffNormal);
  Seconds(6);
  Settle();
  EXPECT_EQ(calls.values, std::vector<bool>{true}) << "the second network's rewarded ad";
}

TEST_F(AdsControllerTest, TheFirstControllerStaysTheOneCopiesSwitchThemselvesOff) {
  AdsController& first = Make(nullptr, false);
  // A second controller in the same world, made while the first is alive.
  auto* copy = world->CreateNode("AdsCopy")->AddComponent<AdsController>();
  // Compares addresses: the static handle must still point at the first controller after the copy
  // was added.
  EXPECT_EQ(AdsController::instance.Get(), &first);
  // It is the copy's whole node that goes inactive, not just the component.
  EXPECT_FALSE(copy->GetNode().ActiveSelf());
}

}  // namespace

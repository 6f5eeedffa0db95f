// The mediation adapter over a scripted SDK: the back-off of failed loads, loads asked before the
// SDK was ready, the pending reward against the reward and hidden reports in either order, the
// banner's revenue batches, and the app-open ad on the way back to the foreground.
#include <thread>

#include "ads/AdPlacement.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Lumo::AdsController;
using Lumo::Config;
using services::MediationFormat;

// Each test calls MakeScripted before using these helpers: they all go through `scripted`, which
// is null until then.
class MediationAds : public ads_test::AdsFixture {
 protected:
  // Plays the start report from the test's own thread, then steps frames until the dispatcher is
  // empty. MakeScripted(false) runs just one frame, so what a test does before this call happens
  // while the SDK still counts as not ready.
  void Ready() {
    scripted->listener->OnSdkInitialized({});
    Settle();
  }
  /// Plays `report` on an SDK thread of its own and lets it reach the game.
  void OnSdkThread(const std::function<void(services::MediationListener&)>& report) {
    // The thread gets its own copies of the listener pointer and the report. Joining before the
    // drain means the whole report has been made before any frame is stepped.
    std::thread sdk([l = scripted->listener, report] { report(*l); });
    sdk.join();
    ads_test::DrainAds(ads_test::Stepper(world));
  }
  // Any format other than "interstitial" is looked up with the app-open id. The count compares
  // whole strings, so the text must match what ScriptedMediation::LoadAd logs, id included.
  size_t Loads(const char* format) {
    const std::string id = std::string(format) == "interstitial" ? Lumo::ConfigIdsAds::InterstitialAdUnitId
                                                                   : Lumo::ConfigIdsAds::MediationAppOpenAdUnitId;
    return scripted->Count(std::string("load ") + format + " " + id);
  }
};

TEST_F(MediationAds, FailedLoadsRetryAfterTwoFourEightSecondsUpToSixtyFourAndASuccessStartsOver) {
  MakeScripted(false);
  Ready();
  // The first loads (which the first-open window would make at 10 s) are behind us.
  Adapter().FirstLoadAOA_Done();
  // Doubling alone would give 128 for the seventh failure; the cap holds it at 64.
  EXPECT_EQ(Lumo::MediationAdsController::RetryDelay(7), 64);
  struct Step {
    /// true: a failed load; false: a loaded report.
    bool fails;
    double delay;
  };
  // The loaded report after 2, 4, 8 must bring the next delay back to 2 instead of 16. The last
  // two entries are the sixth and seventh failures in a row, both at 64.
  const std::vector<Step> steps = {{true, 2},  {true, 4},  {true, 8},  {false, 0}, {true, 2},  {true, 4},
                                   {true, 8},  {true, 16}, {true, 32}, {true, 64}, {true, 64}};
  for (const char* format : {"interstitial", "app_open"}) {
    SCOPED_TRACE(format);
    const MediationFormat f = std::string(format) == "interstitial" ? MediationFormat::Interstitial : MediationFormat::AppOpen;
    int n = 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(++n);
      if (!s.fails) {
        OnSdkThread([f](services::MediationListener& l) { l.OnAdLoaded(ads_test::Ad(f)); });
        continue;
      }
      // Drops the load made by the step before, so the counts below see this failure's retry
      // alone.
      scripted->ClearCalls();
      OnSdkThread([f](services::MediationListener& l) { l.OnAdLoadFailed(f, "id", {-5001, "no fill"}); });
      // Game time: the drain took a few frames of 0.02 s.
      Seconds(s.delay - 0.2);
      // For a delay of 2 s, the drain takes at least five frames (0.1 s) and the wait 90 more (1.8
      // s), so this looks at about 1.9 s. The next 0.3 s passes the 2 s mark.
      EXPECT_EQ(Loads(format), 0u) << "not before " << s.delay << " s";
      Seconds(0.3);
      EXPECT_EQ(Loads(format), 1u) << "once after " << s.delay << " s";
    }
    OnSdkThread([f](services::MediationListener& l) { l.OnAdLoaded(ads_test::Ad(f)); });
  }
}

TEST_F(MediationAds, LoadsAskedBeforeTheSdkWasReadyAreMadeOnceWhenItIs) {
  MakeScripted(false);
  Lumo::MediationAdsController& adapter = Adapter();
  Config::isActiveInter = Config::isActiveVideoReward = true;
  adapter.LoadInterstitial();
  // Asked twice on purpose: requests made while waiting must fold into a single load.
  adapter.LoadInterstitial();
  adapter.ActiveCheckFirst_LoadAD();
  adapter.LoadRewardedAd();
  // Shows that the requests were held back, so the single load counted after Ready() comes from
  // the start report.
  EXPECT_EQ(scripted->Count("load interstitial " + Lumo::ConfigIdsAds::InterstitialAdUnitId), 0u);
  Ready();
  EXPECT_EQ(scripted->Count("load interstitial " + Lumo::ConfigIdsAds::InterstitialAdUnitId), 1u);
  EXPECT_EQ(scripted->Count("load rewarded " + Lumo::ConfigIdsAds::RewardedAdUnitId), 1u);
}

TEST_F(MediationAds, TheRewardPaysOnceWhicheverOrderItAndTheHiddenReportCome) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;
    /// Seconds of real time between the hidden and a late reward.
    double lateBy;
    // What the callback received, in order. An empty list means it never ran, which is different
    // from running with false.
    std::vector<bool> calls;
  };
  // The two late cases stand on either side of the wait for a reward: 4 s after the hidden report
  // still pays, 6 s after leaves the callback uncalled.
  const std::vector<Case> cases = {
      {"reward, then hidden", {"displayed", "reward", "hidden"}, 0, {true}},
      {"hidden, then reward", {"displayed", "hidden", "reward"}, 0, {true}},
      {"hidden alone", {"displayed", "hidden"}, 0, {}},
      {"the reward 4 s after the hidden", {"displayed", "hidden", "late reward"}, 4, {true}},
      {"the reward 6 s after the hidden", {"displayed", "hidden", "late reward"}, 6, {}},
  };
  MakeScripted(false);
  Ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in every round, because ScriptedMediation::ShowAd takes the format out of the ready
    // set.
    scripted->SetReady(MediationFormat::Rewarded);
    std::vector<bool> calls;
    AdsController::instance->ShowRewardedVideo([&](bool v) { calls.push_back(v); }, {}, Lumo::AdPlacement::BuffNormal);
    for (const std::string& r : c.reports) {
      if (r == "late reward") Seconds(c.lateBy);
      OnSdkThread([r](services::MediationListener& l) {
        const auto ad = ads_test::Ad(MediationFormat::Rewarded);
        if (r == "displayed") l.OnAdDisplayed(ad);
        if (r == "hidden") l.OnAdHidden(ad);
        if (r == "reward" || r == "late reward") l.OnUserRewarded(ad);
      });
    }
    // Long enough for a pending reward to lapse, so "hidden alone" is judged after its wait and no
    // callback is left to write into this round's `calls`.
    Seconds(6);
    EXPECT_EQ(calls, c.calls);
    // The cases share one controller, so the flag must be down before the next round shows its ad.
    EXPECT_FALSE(AdsController::rewardAdShowing);
  }
}

TEST_F(MediationAds, BannerImpressionsAreReportedFiveAtATimeWithTheirSum) {
  MakeScripted(false);
  Ready();
  Lumo::MediationAdsController& adapter = Adapter();
  for (int i = 1; i <= 4; ++i) {
    OnSdkThread([](services::MediationListener& l) { l.OnAdRevenuePaid(ads_test::Ad(MediationFormat::Banner, 0.001)); });
  }
  EXPECT_EQ(adapter.countImpBanner, 4) << "nothing reported yet";
  // Four reports of 0.001 are added in floating point, hence the tolerance. The fifth, of 0.002,
  // makes the batch 0.006 and sets both fields back to exactly zero.
  EXPECT_NEAR(adapter.revenueImpBannerCache, 0.004, 1e-12);
  OnSdkThread([](services::MediationListener& l) { l.OnAdRevenuePaid(ads_test::Ad(MediationFormat::Banner, 0.002)); });
  EXPECT_EQ(adapter.countImpBanner, 0) << "the fifth reports the sum and starts over";
  EXPECT_EQ(adapter.revenueImpBannerCache, 0);
}

TEST_F(MediationAds, BackFromARewardedAdShowsNoAppOpenAdAndTheNextReturnDoes) {
  MakeScripted(false);
  Ready();
  Config::isActiveAOA_Switch = true;
  scripted->SetReady(MediationFormat::Rewarded);
  // The app-open ad is ready before the first return, so its absence there comes from the rewarded
  // show and not from a missing ad.
  scripted->SetReady(MediationFormat::AppOpen);
  AdsController::instance->ShowRewardedVideo([](bool) {}, {}, Lumo::AdPlacement::BuffNormal);
  EXPECT_FALSE(Config::showInterOnPause) << "a full-screen show clears it";
  Adapter().OnForeground();
  // The logged text is the format's name followed by the placement, and both read app_open here.
  EXPECT_EQ(scripted->Count("show app_open app_open"), 0u);
  EXPECT_TRUE(Config::showInterOnPause) << "re-armed";
  Adapter().OnForeground();
  EXPECT_EQ(scripted->Count("show app_open app_open"), 1u);
}

}  // namespace

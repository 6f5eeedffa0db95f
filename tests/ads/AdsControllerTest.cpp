// The ad controller's contract for game code, played through the local ad network: what each
// outcome calls back and when, on the main thread; requests that call nothing; the gap between
// interstitials; ids that switch formats off; the banner.
#include <thread>

#include "ads/AdPlacement.h"
#include "engine/core/World.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Lumo::AdsController;
using services::InterstitialOutcome;
using services::RewardedOutcome;

/// What a caller saw: each call's value and whether it came on the test's (main) thread.
struct Calls {
  std::vector<bool> values;
  bool allOnMain = true;
  std::function<void(bool)> Callback() {
    return [this, main = std::this_thread::get_id()](bool v) {
      values.push_back(v);
      allOnMain = allOnMain && std::this_thread::get_id() == main;
    };
  }
};

class AdsControllerTest : public ads_test::AdsFixture {};

TEST_F(AdsControllerTest, EachOutcomeCallsBackAsTheContractSaysOnceAndOnTheMainThread) {
  struct Case {
    const char* name;
    bool rewarded;
    std::function<void(services::LocalAdNetwork&)> queue;
    /// What the caller has seen while the ad is still on screen, and in the end.
    std::vector<bool> whileShown;
    std::vector<bool> after;
  };
  const std::vector<Case> cases = {
      {"rewarded, watched to the end", true, [](auto& n) { n.QueueRewarded(RewardedOutcome::Reward); }, {}, {true}},
      {"rewarded, closed early", true, [](auto& n) { n.QueueRewarded(RewardedOutcome::Closed); }, {}, {}},
      {"rewarded, no ad", true, [](auto& n) { n.QueueRewarded(RewardedOutcome::NoFill); }, {}, {}},
      {"interstitial, shown", false, [](auto& n) { n.QueueInterstitial(InterstitialOutcome::Shown); }, {true}, {true}},
      {"interstitial, no ad", false, [](auto& n) { n.QueueInterstitial(InterstitialOutcome::NoFill); }, {false}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsController& ads = controller != nullptr ? *controller : Make();
    ads_test::Advance(60);  // past any gap an earlier case left
    c.queue(Net());
    Calls calls;
    if (c.rewarded) {
      ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::ShieldPopUp);
    } else {
      ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, false);
    }
    Seconds(1);
    Settle();
    EXPECT_EQ(calls.values, c.whileShown);
    Seconds(5);
    Settle();
    EXPECT_FALSE(Net().PanelShowing());
    EXPECT_EQ(calls.values, c.after);
    EXPECT_TRUE(calls.allOnMain);
    EXPECT_FALSE(AdsController::rewardAdShowing);
    EXPECT_FALSE(AdsController::interAdShowing);
  }
}

TEST_F(AdsControllerTest, AskingAgainAfterNothingWasCalledAsksAgain) {
  AdsController& ads = Make();
  Net().QueueRewarded(RewardedOutcome::NoFill);
  Net().QueueRewarded(RewardedOutcome::Closed);
  Calls calls;
  for (int attempt = 0; attempt < 3; ++attempt) {
    ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::BuffNormal);
    Seconds(5);
    Settle();
  }
  EXPECT_EQ(calls.values, std::vector<bool>{true}) << "no ad, then closed early, then the reward";
}

TEST_F(AdsControllerTest, ARequestWhileAnAdIsOnScreenCallsNothing) {
  AdsController& ads = Make();
  Calls first;
  Calls second;
  Calls inter;
  ads.ShowRewardedVideo(first.Callback(), {}, Lumo::AdPlacement::ShieldPopUp);
  // Asked at once, before the network's report has come back, and again once it is on screen.
  ads.ShowRewardedVideo(second.Callback(), {}, Lumo::AdPlacement::BuffNormal);
  Settle();
  EXPECT_TRUE(AdsController::rewardAdShowing);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable(Lumo::AdPlacement::BuffNormal));
  ads.ShowRewardedVideo(second.Callback(), {}, Lumo::AdPlacement::BuffNormal);
  ads.ShowInterAd(inter.Callback(), Lumo::AdPlacement::LosePanel, false);
  Seconds(5);
  Settle();
  EXPECT_EQ(first.values, std::vector<bool>{true});
  EXPECT_TRUE(second.values.empty());
  EXPECT_TRUE(inter.values.empty());
  EXPECT_TRUE(ads.IsRewardedVideoAvailable(Lumo::AdPlacement::BuffNormal));
}

TEST_F(AdsControllerTest, TheRewardIsPaidOnceWhateverTheNetworkReportsAfterIt) {
  auto network = std::make_shared<ads_test::ScriptedNetwork>();
  AdsController::networkOverride = network;
  AdsController& ads = Make();
  ASSERT_NE(network->listener, nullptr);
  Calls calls;
  ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::ShieldPopUp);
  ASSERT_EQ(network->Shown(), 1u);
  // As an SDK might: the reward twice, the close, the reward once more, all on its own thread.
  std::thread sdk([l = network->listener] {
    l->OnAdDisplayed(services::AdFormat::Rewarded, "id");
    l->OnUserRewarded("id");
    l->OnUserRewarded("id");
    l->OnAdHidden(services::AdFormat::Rewarded, "id");
    l->OnUserRewarded("id");
  });
  sdk.join();
  Settle();
  EXPECT_EQ(calls.values, std::vector<bool>{true});
  EXPECT_TRUE(calls.allOnMain);
}

TEST_F(AdsControllerTest, AnInterstitialWithinTheGapOfTenSecondsCallsBackAtMostOnce) {
  AdsController& ads = Make();
  ads_test::Advance(1);
  Calls calls;
  ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, false);
  Seconds(5);
  Settle();
  ASSERT_EQ(calls.values, std::vector<bool>{true});
  ads_test::Advance(9.9);
  EXPECT_FALSE(ads.IsInterAdAvailable(Lumo::AdPlacement::LosePanel));
  EXPECT_TRUE(ads.IsInterAdAvailableNotTime(Lumo::AdPlacement::LosePanel));
  ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, false);
  Settle();
  EXPECT_FALSE(Net().PanelShowing());
  EXPECT_EQ(calls.values.size(), 1u);
  ads_test::Advance(0.2);
  EXPECT_TRUE(ads.IsInterAdAvailable(Lumo::AdPlacement::LosePanel));

  // A rewarded ad closed early calls nothing, yet moves the gap on by its own ten seconds.
  Net().QueueRewarded(RewardedOutcome::Closed);
  ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::BuffNormal);
  Seconds(3);
  Settle();
  EXPECT_EQ(calls.values.size(), 1u);
  EXPECT_EQ(AdsController::m_TimeShowInterstitial.load(), ads_test::FakeNow() + std::chrono::seconds(10));
  EXPECT_FALSE(ads.IsInterAdAvailable(Lumo::AdPlacement::LosePanel));
}

TEST_F(AdsControllerTest, AnEmptyOrMalformedIdSwitchesItsFormatOffAndIsReportedByNameOnly) {
  testing_support::TempFolder dir;
  struct Case {
    const char* name;
    std::string ads;
    bool rewardedOn;
    bool interOn;
    bool bannerOn;
    std::vector<std::string> named;
  };
  const std::string key = std::string(43, 'k') + std::string(43, '_');
  const std::vector<Case> cases = {
      {"all set", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "0123456789abcdef",
         "interstitialAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00112233445566ff")",
       true, true, true, {}},
      {"an empty rewarded id", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "",
         "interstitialAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00112233445566ff")",
       false, true, true, {}},
      {"ids of the wrong form", R"("mediationSdkKey": ")" + key + R"(", "rewardedAdUnitId": "0123456789ABCDEF",
         "interstitialAdUnitId": "fedcba987654321", "bannerAdUnitId": "00112233445566ff")",
       false, false, true, {"ads.rewardedAdUnitId", "ads.interstitialAdUnitId"}},
      {"a key of the wrong form", R"("mediationSdkKey": "short-secret", "rewardedAdUnitId": "0123456789abcdef",
         "interstitialAdUnitId": "fedcba9876543210", "bannerAdUnitId": "00112233445566ff")",
       false, false, false, {"ads.mediationSdkKey"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder::Write(dir / "settings.json", "{\"ads\": {" + c.ads + "}}");
    engine::GameSettings::Sources sources;
    sources.defaults = dir / "settings.json";
    sources.useProcessEnvironment = false;
    const engine::GameSettings settings(sources);
    testing_support::LogCapture log(engine::log::Level::Warn);
    Lumo::ConfigIdsAds::Load(settings);
    EXPECT_EQ(log.Lines().size(), c.named.size());
    for (const std::string& n : c.named) EXPECT_EQ(log.Count(n), 1u) << n;
    for (const char* value : {"0123456789ABCDEF", "fedcba987654321", "short-secret"}) EXPECT_EQ(log.Count(value), 0u) << value;
    AdsController& ads = controller != nullptr ? *controller : Make();
    ads_test::Advance(60);
    Calls calls;
    ads.ShowRewardedVideo(calls.Callback(), {}, Lumo::AdPlacement::BuffNormal);
    EXPECT_EQ(Net().PanelShowing(), c.rewardedOn);
    Seconds(5);
    Settle();
    ads_test::Advance(60);  // past the gap the rewarded ad leaves
    ads.ShowInterAd(calls.Callback(), Lumo::AdPlacement::LosePanel, false);
    EXPECT_EQ(Net().PanelShowing(), c.interOn);
    Seconds(5);
    Settle();
    std::vector<bool> want;
    if (c.rewardedOn) want.push_back(true);
    if (c.interOn) want.push_back(true);
    EXPECT_EQ(calls.values, want) << "an id that is off behaves as no ad: nothing is called";
    EXPECT_EQ(Net().BannerShowing(), c.bannerOn);
  }
}

TEST_F(AdsControllerTest, TheBannerShowsWhileTheGameWantsItAndItHasAnId) {
  AdsController& ads = Make();
  EXPECT_TRUE(Net().BannerShowing()) << "the game wants the banner from the start";
  ads.HideBannerAd();
  world.Step();
  EXPECT_FALSE(Net().BannerShowing());
  ads.ShowBannerAd();
  EXPECT_TRUE(Net().BannerShowing());
  AdsController::isCallShowBanner = false;
  world.Step(2);
  EXPECT_FALSE(Net().BannerShowing()) << "the controller follows the shared value";
  AdsController::isCallShowBanner = true;
  Lumo::ConfigIdsAds::BannerAdUnitId.clear();
  world.Step(2);
  EXPECT_FALSE(Net().BannerShowing());
}

TEST_F(AdsControllerTest, TheFirstControllerStaysTheOneCopiesSwitchThemselvesOff) {
  AdsController& first = Make();
  auto* copy = world->CreateNode("AdsCopy")->AddComponent<AdsController>();
  EXPECT_EQ(AdsController::instance.Get(), &first);
  EXPECT_FALSE(copy->GetNode().ActiveSelf());
}

}  // namespace

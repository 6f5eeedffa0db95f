// The second network's manager over a scripted network: the backup rewarded ad's edge cases, a
// reward that comes after the close, app-open ads that are too old or keep failing, the
// collapsible banner's load guard, and the paid value.
#include <thread>

#include "ads/AdPlacement.h"
#include "services/ServiceSlot.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::AppOpenAdManager;
using Lumo::ConfigIdsAds;
using services::SecondFormat;

/// One loaded ad of the scripted network; the test plays its events.
class ScriptedAd : public services::FullScreenAd {
 public:
  explicit ScriptedAd(SecondFormat f) : format(f) {}
  SecondFormat Format() const override { return format; }
  const std::string& AdUnitId() const override { return id; }
  // The lock lets the manager set the events on one thread while the test copies them on another.
  void SetEvents(services::FullScreenAdEvents e) override {
    std::lock_guard guard(lock);
    events = std::move(e);
  }
  // An ad can be shown once: nothing sets `shown` back, so another show needs a new ad.
  bool CanShowAd() const override { return !shown; }
  // Keeps the reward callback instead of running it, and raises no opened or closed event. The
  // test decides when each comes, in which order and how often.
  void Show(std::function<void(const services::AdReward&)> r) override {
    shown = true;
    onReward = std::move(r);
  }
  void Destroy() override {}
  // Returns a copy, so the handlers run without the lock held and a handler may call SetEvents
  // without a deadlock.
  services::FullScreenAdEvents Events() {
    std::lock_guard guard(lock);
    return events;
  }
  SecondFormat format;
  std::string id = "id";
  bool shown = false;
  std::function<void(const services::AdReward&)> onReward;

 private:
  std::mutex lock;  // guards events
  services::FullScreenAdEvents events;
};

class ScriptedBanner : public services::BannerView {
 public:
  const std::string& AdUnitId() const override { return id; }
  void SetEvents(services::BannerEvents e) override { events = std::move(e); }
  // Records the request and raises no event, so a banner load stays unanswered unless a test plays
  // one of `events`.
  void LoadAd(const services::AdRequest& r) override { requests.push_back(r); }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void Destroy() override {}
  bool IsShown() const override { return shown; }
  bool IsExpanded() const override { return shown; }
  void Collapse() override {}
  std::string id = "banner";
  bool shown = false;
  services::BannerEvents events;
  std::vector<services::AdRequest> requests;
};

/// A second network whose loads answer when the test says.
class ScriptedSecond : public services::SecondNetwork {
 public:
  // Answers inside the call, on the caller's thread, unlike Load, whose answer waits for the test.
  void Initialize(std::function<void()> done) override {
    started = true;
    if (done) done();
  }
  bool IsInitialized() const override { return started; }
  // An answered load stays in the list, so LoadsOf counts every load made so far and
  // `loads.back()` is the newest one.
  void Load(SecondFormat f, const std::string& id, const services::AdRequest&, services::SecondLoadDone done) override {
    loads.push_back({f, id, std::move(done)});
  }
  std::shared_ptr<services::BannerView> CreateBanner(const std::string&) override {
    banners.push_back(std::make_shared<ScriptedBanner>());
    return banners.back();
  }
  // The callback is dropped, so no change of app state reaches the manager through this network.
  int SubscribeAppState(std::function<void(services::AppState)>) override { return 1; }
  void UnsubscribeAppState(int) override {}
  void OpenAdInspector(std::function<void(std::optional<std::string>)> closed) override {
    inspected = true;
    closed(std::string("no ads"));
  }
  size_t LoadsOf(SecondFormat f) const {
    return static_cast<size_t>(std::count_if(loads.begin(), loads.end(), [f](const Load_& l) { return l.format == f; }));
  }
  struct Load_ {
    SecondFormat format;
    std::string id;
    services::SecondLoadDone done;
  };
  bool started = false;
  bool inspected = false;
  std::vector<Load_> loads;
  std::vector<std::shared_ptr<ScriptedBanner>> banners;
};

class SecondNetwork : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    network = std::make_shared<ScriptedSecond>();
    // Installed before Make creates the controller, so that the scripted network is already in the
    // slot when the controller starts.
    services::Install<services::SecondNetwork>(*world, network);
    // Without the full start, StartAds does not run, and the tests trigger the loads they count
    // themselves.
    Make(nullptr, false);
    // After the controller read the shipped settings, which leave these empty.
    ConfigIdsAds::_adRewardID = "second-rewarded";
    ConfigIdsAds::ID_TIER_1 = ConfigIdsAds::ID_TIER_2 = ConfigIdsAds::ID_TIER_3 = "second-app-open";
    AppOpenAdManager::Instance().InitActive();
  }
  AppOpenAdManager& M() { return AppOpenAdManager::Instance(); }
  void Drain() { ads_test::DrainAds(ads_test::Stepper(world)); }
  /// The last load of `format` answers with a fresh ad (from an SDK thread).
  std::shared_ptr<ScriptedAd> Fill(SecondFormat format) {
    // `format` only labels the new ad; the load answered is the newest one, whatever its format.
    // The caller must therefore have just asked for a load of this format, and the list must not
    // be empty.
    auto ad = std::make_shared<ScriptedAd>(format);
    // Copied out of the list, because an answer can lead to another load, and growing the vector
    // would move its elements.
    auto done = network->loads.back().done;
    std::thread sdk([done, ad] { done(ad, std::nullopt); });
    sdk.join();
    Drain();
    return ad;
  }
  std::shared_ptr<ScriptedSecond> network;
};

TEST_F(SecondNetwork, ARewardedShowWithoutAnIdOrAnAdAnswersAsItMust) {
  std::vector<bool> calls;
  ConfigIdsAds::_adRewardID.clear();
  EXPECT_FALSE(M().ShowRewardedAd([&](bool v) { calls.push_back(v); }, Lumo::AdPlacement::BuffNormal));
  EXPECT_TRUE(calls.empty()) << "no id: no callback";
  ConfigIdsAds::_adRewardID = "second-rewarded";
  EXPECT_FALSE(M().ShowRewardedAd([&](bool v) { calls.push_back(v); }, Lumo::AdPlacement::BuffNormal));
  // A single false also proves that the earlier call without an id added nothing.
  EXPECT_EQ(calls, std::vector<bool>{false}) << "an id but no ad: false";
}

TEST_F(SecondNetwork, ARewardNoticeAfterTheCloseStillPaysWithinFiveSecondsAndOnlyOnce) {
  // The limit is 5 s: 0 and 4 fall inside it, 6 outside.
  for (double lateBy : {0.0, 4.0, 6.0}) {
    SCOPED_TRACE(lateBy);
    // The rounds share one manager, so the flag is cleared before each preload; Fill needs a fresh
    // rewarded load to answer.
    M().isActiveFirstLoad_Reward = false;
    M().LoadRewardPre();
    auto ad = Fill(SecondFormat::Rewarded);
    std::vector<bool> calls;
    // Stops the test if the show fails: `onReward` is set only by Show, and calling an empty
    // std::function throws, here on a thread where nothing catches it.
    ASSERT_TRUE(M().ShowRewardedAd([&](bool v) { calls.push_back(v); }, Lumo::AdPlacement::ShieldPopUp));
    std::thread closes([events = ad->Events()] {
      events.onOpened();
      events.onClosed();
    });
    closes.join();
    Drain();
    Seconds(lateBy);
    std::thread rewards([ad] {
      // Two notices in a row, yet the expected list has one entry in each round, so the second
      // must not reach the callback.
      ad->onReward({});
      ad->onReward({});
    });
    rewards.join();
    Drain();
    // Too late, the pending callback goes with false (which the controller's wrapper ignores).
    EXPECT_EQ(calls, lateBy < 5 ? std::vector<bool>{true} : std::vector<bool>{false});
  }
}

TEST_F(SecondNetwork, AnOldAppOpenAdIsReplacedAndThreeFailedLoadsStop) {
  M().LoadAd();
  Drain();
  // Fill answers `loads.back()`, so the test must stop here if no load was made.
  ASSERT_EQ(network->LoadsOf(SecondFormat::AppOpen), 1u);
  Fill(SecondFormat::AppOpen);
  EXPECT_TRUE(M().IsAdAvailable());
  // Five hours later the ad is too old: a show loads a new one instead.
  static auto later = [] { return std::chrono::system_clock::now() + std::chrono::hours(5); };
  // The plus turns the lambda into a plain function pointer, which a capturing lambda could not
  // become. `later` is static so that it can be named without a capture.
  AppOpenAdManager::timeSource = +[] { return later(); };
  M().ShowAdIfAvailable();
  EXPECT_EQ(network->LoadsOf(SecondFormat::AppOpen), 2u);
  AppOpenAdManager::timeSource = &AppOpenAdManager::Clock::now;
  // Each failure tries again, three attempts in all, then nothing until the next trigger.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // Taken anew in each round, since a failure adds the next load. The replacement is load 2, the
    // first two failures bring loads 3 and 4, and the third adds none.
    auto done = network->loads.back().done;
    std::thread sdk([done] { done(nullptr, services::SecondAdError{3, "no fill"}); });
    sdk.join();
    Drain();
  }
  EXPECT_EQ(network->LoadsOf(SecondFormat::AppOpen), 4u) << "the first try and two more";
  EXPECT_EQ(M().tierIndex, 1);
}

TEST_F(SecondNetwork, TheCollapsibleBannerLoadsOneAtATimeUntilItsSixSecondGuardEnds) {
  ConfigIdsAds::_adUnitId = "second-collapsible";
  M().LoadBannerAd();
  M().LoadBannerAd();
  EXPECT_EQ(network->banners.size(), 1u) << "the second load waits for the first";
  // The extras are read through index 0 below, so a missing request has to end the test here.
  ASSERT_EQ(network->banners[0]->requests.size(), 1u);
  const auto& extras = network->banners[0]->requests[0].extras;
  ASSERT_EQ(extras.size(), 2u);
  EXPECT_EQ(extras[0], (std::pair<std::string, std::string>{"collapsible", "bottom"}));
  EXPECT_EQ(extras[1].first, "collapsible_request_id");
  EXPECT_EQ(extras[1].second.size(), 36u);
  // 305 frames of 0.02 s, just past the guard. The first banner never answered, so time alone has
  // to free the next load.
  Seconds(6.1);
  M().LoadBannerAd();
  EXPECT_EQ(network->banners.size(), 2u) << "no answer in 6 s: a new load";
}

TEST_F(SecondNetwork, APaidEventOf1500MillionthsIsAboutZeroPointZeroZeroOneFive) {
  // Compares in float, the precision of the product. The line below checks against the decimal
  // 0.0015 with a tolerance, as binary floating point cannot hold that value exactly.
  EXPECT_FLOAT_EQ(AppOpenAdManager::PaidValue(1500), 1500.0f * 0.000001f);
  EXPECT_NEAR(AppOpenAdManager::PaidValue(1500), 0.0015, 1e-7);
}

TEST_F(SecondNetwork, TheAdInspectorCommandOpensItAndLogsItsError) {
  // Created before the command runs, so that it is listening when the inspector's error is logged.
  testing_support::LogCapture log;
  EXPECT_EQ(world->Console().Execute("adinspector"), "ad inspector opened");
  // Gives a report handed to the main thread its frames before the log is counted.
  Drain();
  EXPECT_TRUE(network->inspected);
  EXPECT_EQ(log.Count("ad inspector: no ads"), 1u);
}

}  // namespace

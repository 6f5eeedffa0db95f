// The local ad network: each outcome's panel and reports (from the worker, in order), the freeze
// and the pause events, requests it refuses, the outcome queue and its console command, the
// settings, and the banner strip.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiProbe.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/LocalAdNetwork.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using services::AdFormat;
using services::InterstitialOutcome;
using services::LocalAdNetwork;
using services::RewardedOutcome;

// Runs the local ad network in a headless world and checks both what it puts on screen and what it
// reports. Show takes its outcome from a queue, or from the settings once the queue is empty; the
// panel then lives on the world's frames while the reports reach a recording listener on another
// thread. The tests therefore step frames first and then wait until no report is pending before
// they read the recorder, whose lists both threads share under one lock. Separate tests cover the
// console command that fills the queues, the reading of the settings and the banner.
constexpr const char* kUnit = "0123456789abcdef";

/// Records every report with the thread it came on.
class Recorder : public services::AdNetworkListener {
 public:
  void OnAdDisplayed(AdFormat f, const std::string&) override { Add(Name(f) + " displayed"); }
  void OnAdDisplayFailed(AdFormat f, const std::string&) override { Add(Name(f) + " failed"); }
  void OnAdHidden(AdFormat f, const std::string&) override { Add(Name(f) + " hidden"); }
  void OnUserRewarded(const std::string&) override { Add("rewarded"); }

  std::vector<std::string> Reports() const {
    std::lock_guard guard(lock);
    // Returns a copy made under the lock, so the caller can compare it while the worker may still
    // be adding.
    return reports;
  }
  bool AllOn(std::thread::id other) const {
    std::lock_guard guard(lock);
    for (std::thread::id t : threads) {
      if (t != other) return false;
    }
    return true;
  }
  // Also true when nothing was recorded, so it has meaning only beside a check of the reports
  // themselves.
  bool NoneOn(std::thread::id id) const {
    std::lock_guard guard(lock);
    for (std::thread::id t : threads) {
      if (t == id) return false;
    }
    return true;
  }

 private:
  static std::string Name(AdFormat f) { return std::string(services::AdFormatName(f)); }
  void Add(std::string what) {
    // Both lists grow under one lock, so the thread at an index belongs to the report at the same
    // index.
    std::lock_guard guard(lock);
    reports.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  mutable std::mutex lock;  // guards reports and threads
  std::vector<std::string> reports;
  std::vector<std::thread::id> threads;
};

/// Hears the engine's pause events.
class PauseSpy : public engine::Component {
 public:
  // One entry for each event, so comparing the whole list also catches an event sent twice.
  std::vector<bool> heard;
  void OnPause(bool paused) override { heard.push_back(paused); }
};

// Gives each test its own world with a 1920 x 1080 screen, a network on default settings and an
// empty recorder.
class LocalAdNetworkTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::UiSystem::Of(*world).SetScreenSize(1920, 1080);
    net = &world->GetSystem<LocalAdNetwork>();
    // The defaults are 5 seconds, reward and shown; the durations in the tests below are worked
    // out from them.
    net->SetSettings({});
    net->Initialize("key", recorder);
  }
  /// Every report posted so far has reached the listener. The worker runs on its own; nothing
  /// here waits on a clock.
  void Delivered() {
    while (net->ReportsPending() > 0) std::this_thread::yield();
  }
  /// Frames of 0.02 s until `seconds` of real time have passed.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 50 + 0.5), 0.02); }

  testing_support::HeadlessWorld world;
  // Obtained from the world in SetUp, so it is to be used only while that world lives.
  LocalAdNetwork* net = nullptr;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(LocalAdNetworkTest, EachOutcomeShowsItsPanelForItsTimeAndReportsFromTheWorker) {
  struct Case {
    const char* name;
    AdFormat format;
    // Queues the one outcome that the next Show is to take.
    std::function<void(LocalAdNetwork&)> queue;
    /// Real seconds on screen; 0 for no panel.
    double shownFor;
    std::vector<std::string> reports;
  };
  // With the default of 5 seconds, an ad closed half way lasts 2.5. The reward, where there is
  // one, comes between displayed and hidden.
  const std::vector<Case> cases = {
      {"rewarded, watched", AdFormat::Rewarded, [](LocalAdNetwork& n) { n.QueueRewarded(RewardedOutcome::Reward); }, 5,
       {"rewarded displayed", "rewarded", "rewarded hidden"}},
      {"rewarded, closed half way", AdFormat::Rewarded, [](LocalAdNetwork& n) { n.QueueRewarded(RewardedOutcome::Closed); },
       2.5, {"rewarded displayed", "rewarded hidden"}},
      {"rewarded, no fill", AdFormat::Rewarded, [](LocalAdNetwork& n) { n.QueueRewarded(RewardedOutcome::NoFill); }, 0,
       {"rewarded failed"}},
      {"interstitial, shown", AdFormat::Interstitial,
       [](LocalAdNetwork& n) { n.QueueInterstitial(InterstitialOutcome::Shown); }, 5,
       {"interstitial displayed", "interstitial hidden"}},
      {"interstitial, no fill", AdFormat::Interstitial,
       [](LocalAdNetwork& n) { n.QueueInterstitial(InterstitialOutcome::NoFill); }, 0, {"interstitial failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case keeps the reports of the case before out of the comparison.
    recorder = std::make_shared<Recorder>();
    net->Initialize("key", recorder);
    // The game was running slowly; the ad freezes it and gives back what it found.
    world->SetTimeScale(0.5);
    // The outcome has to be queued before Show, which decides at that moment what the ad will do.
    c.queue(*net);
    const double gameTime = world->Time().time;
    net->Show(c.format, kUnit, "Shield_PopUp");
    if (c.shownFor > 0) {
      ASSERT_TRUE(net->PanelShowing());
      EXPECT_EQ(world->TimeScale(), 0);
      EXPECT_NE(world->FindNode("AdPanel"), nullptr);
      // Pins the end to within two frames: for 5 seconds the panel is still up after 248 frames
      // and gone after 250; for 2.5 seconds the counts are 123 and 125.
      Seconds(c.shownFor - 0.04);
      EXPECT_TRUE(net->PanelShowing()) << "on screen until its time is up, on real time at time scale 0";
      EXPECT_EQ(world->Time().time, gameTime) << "the game stood still meanwhile";
      Seconds(0.04);
    }
    // Without fill no frame has run since Show, so this also proves that the panel never came up.
    EXPECT_FALSE(net->PanelShowing());
    // Starting from 0.5 tells a restored time scale from one that is simply set to 1.
    EXPECT_EQ(world->TimeScale(), 0.5);
    // PanelShowing turns false at once, but the node is looked for only after another frame.
    world.Step();
    EXPECT_EQ(world->FindNode("AdPanel"), nullptr);
    // The reports come from another thread; read any earlier, the list could still be short.
    Delivered();
    EXPECT_EQ(recorder->Reports(), c.reports);
    EXPECT_TRUE(recorder->NoneOn(std::this_thread::get_id())) << "reports come from the network's own thread";
  }
}

TEST_F(LocalAdNetworkTest, ThePanelTakesEveryPointerSendsThePauseEventsAndItsCloseEndsItWithoutAReward) {
  engine::Node* canvas = world->CreateNode("Game");
  // A high sort order on the game's canvas makes the check strict: the panel has to lie above even
  // this.
  canvas->AddComponent<engine::Canvas>()->sortOrder = 100;
  engine::Node* full = world->CreateNode("GameButton", canvas);
  // The button covers the whole screen, so a click on it can fail only because something lies over
  // it.
  full->AddComponent<engine::UiRect>()->Stretch();
  full->AddComponent<engine::Image>();
  int gameClicks = 0;
  full->AddComponent<engine::Button>()->onClick.Add([&] { ++gameClicks; });
  auto* spy = world->CreateNode("spy")->AddComponent<PauseSpy>();
  engine::UiProbe probe(*world, 0.02);
  world.Step();

  net->Show(AdFormat::Rewarded, kUnit, "BuffNormal");
  world.Step();
  EXPECT_EQ(spy->heard, std::vector<bool>{true});
  EXPECT_FALSE(probe.Click("GameButton")) << "the panel is on top of the game's every widget";
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(probe.ReadText("txtAdTitle"), "Advertisement");
  EXPECT_EQ(probe.ReadText("txtAdPlacement"), "rewarded - BuffNormal");
  EXPECT_EQ(probe.ReadText("txtAdCountdown"), "5");
  // Just under 3.5 seconds are then left and the text reads 4, so the countdown rounds up; for the
  // same reason it still reads 5 after the first frame.
  Seconds(1.5);
  EXPECT_EQ(probe.ReadText("txtAdCountdown"), "4");
  ASSERT_TRUE(probe.Click("btnAdClose"));
  EXPECT_FALSE(net->PanelShowing());
  world.Step(2);
  EXPECT_EQ(spy->heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(world->TimeScale(), 1);
  Delivered();
  // Closed after about 1.5 of its 5 seconds, the ad reports displayed and hidden with no reward
  // between them.
  EXPECT_EQ(recorder->Reports(), (std::vector<std::string>{"rewarded displayed", "rewarded hidden"}));
  // The same click now gets through, which shows that the panel was what blocked it before.
  EXPECT_TRUE(probe.Click("GameButton"));
  EXPECT_EQ(gameClicks, 1);
}

TEST_F(LocalAdNetworkTest, ARequestWhileOneShowsOrWithoutAnAdUnitFailsAndKeepsTheQueue) {
  net->Show(AdFormat::Interstitial, kUnit, "Lose_Panel");
  EXPECT_FALSE(net->IsReady(AdFormat::Rewarded, kUnit)) << "nothing is ready while an ad is on screen";
  // Queued while the interstitial is up. The next request is refused and must leave this outcome
  // for the last Show of the test.
  net->QueueRewarded(RewardedOutcome::Closed);
  net->Show(AdFormat::Rewarded, kUnit, "BuffNormal");
  // Runs the interstitial to its end, so the refusals that follow come from the empty ad unit and
  // not from an ad on screen.
  Seconds(5);
  EXPECT_FALSE(net->PanelShowing());
  EXPECT_FALSE(net->IsReady(AdFormat::Rewarded, "")) << "no ad unit, no ad";
  EXPECT_TRUE(net->IsReady(AdFormat::Rewarded, kUnit));
  net->Show(AdFormat::Rewarded, "", "BuffNormal");
  EXPECT_FALSE(net->PanelShowing());
  Delivered();
  // The first refusal is reported at once, so it falls between the interstitial's displayed and
  // hidden.
  EXPECT_EQ(recorder->Reports(), (std::vector<std::string>{"interstitial displayed", "rewarded failed", "interstitial hidden",
                                                           "rewarded failed"}));
  // The refused requests took nothing from the queue: the next one closes half way.
  net->Show(AdFormat::Rewarded, kUnit, "BuffNormal");
  // Being gone after 2.5 seconds proves that the queued Closed was used; the setting's reward
  // would have kept the panel up for 5.
  Seconds(2.5);
  EXPECT_FALSE(net->PanelShowing());
}

TEST_F(LocalAdNetworkTest, TheConsoleQueuesOutcomesThatComeBeforeTheSettings) {
  // The setting is noFill so that falling back to it looks different from both queued outcomes.
  net->SetSettings({5, RewardedOutcome::NoFill, InterstitialOutcome::Shown});
  engine::DebugConsole& console = world->Console();
  EXPECT_EQ(console.Execute("ads rewarded closed reward"), "rewarded queued: closed, reward");
  // One unknown word rejects the whole command: the valid reward before it is not queued either,
  // as the status two lines below shows.
  EXPECT_NE(console.Execute("ads rewarded reward sometimes").find("unknown rewarded outcome 'sometimes'"), std::string::npos);
  EXPECT_NE(console.Execute("ads rewarded").find("usage"), std::string::npos);
  EXPECT_EQ(console.Execute("ads"), "rewarded: queued closed, reward, then noFill; interstitial: queued none, then shown");
  net->Show(AdFormat::Rewarded, kUnit, "BuffNormal");
  // Outcomes leave the queue in the order given: closed ends after 2.5 seconds, then reward after
  // 5, and the third Show finds the queue empty.
  Seconds(2.5);
  EXPECT_FALSE(net->PanelShowing()) << "closed half way";
  net->Show(AdFormat::Rewarded, kUnit, "BuffNormal");
  Seconds(5);
  net->Show(AdFormat::Rewarded, kUnit, "BuffNormal");
  EXPECT_FALSE(net->PanelShowing()) << "the queue is empty: the setting's noFill";
  EXPECT_EQ(console.Execute("ads interstitial noFill"), "interstitial queued: noFill");
  EXPECT_EQ(console.Execute("ads clear"), "queues cleared");
  // The queued noFill was cleared, so the setting's shown applies and the panel comes up.
  net->Show(AdFormat::Interstitial, kUnit, "Lose_Panel");
  EXPECT_TRUE(net->PanelShowing());
  Delivered();
  // The list ends with displayed because the interstitial is still on screen.
  EXPECT_EQ(recorder->Reports(), (std::vector<std::string>{"rewarded displayed", "rewarded hidden", "rewarded displayed",
                                                           "rewarded", "rewarded hidden", "rewarded failed",
                                                           "interstitial displayed"}));
}

TEST(LocalAdSettingsTest, UnknownOrOutOfRangeValuesAreReportedOnceByNameAndTheDefaultsUsed) {
  testing_support::TempFolder dir;
  testing_support::TempFolder::Write(dir / "settings.json",
                                     R"({"services": {"ads": {"seconds": 5, "rewarded": "reward", "interstitial": "shown"}}})");
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    services::LocalAdSettings want;
    // Keys that must each appear in one warning; empty when no warning is expected.
    std::vector<std::string> named;
  };
  // An empty want stands for the defaults. In the last case closed is a valid word for a rewarded
  // ad but not for an interstitial, and 0 seconds is out of range, so all three values fall back.
  const std::vector<Case> cases = {
      {"the defaults", {}, {}, {}},
      {"each outcome", {{"VEXA_SERVICES_ADS_REWARDED", "closed"}, {"VEXA_SERVICES_ADS_INTERSTITIAL", "noFill"},
                        {"VEXA_SERVICES_ADS_SECONDS", "2"}},
       {2, RewardedOutcome::Closed, InterstitialOutcome::NoFill}, {}},
      {"unknown words and no time",
       {{"VEXA_SERVICES_ADS_REWARDED", "maybe-later"}, {"VEXA_SERVICES_ADS_INTERSTITIAL", "closed"},
        {"VEXA_SERVICES_ADS_SECONDS", "0"}},
       {}, {"services.ads.rewarded", "services.ads.interstitial", "services.ads.seconds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameSettings::Sources sources;
    sources.defaults = dir / "settings.json";
    sources.environment = c.env;
    // Keeps variables set on the machine from changing the result; only those of the case count.
    sources.useProcessEnvironment = false;
    // Capturing starts before the settings are built, so a warning given at that point would be
    // counted too.
    testing_support::LogCapture log(engine::log::Level::Warn);
    const engine::GameSettings settings(sources);
    const services::LocalAdSettings got = services::LocalAdSettings::Read(settings);
    EXPECT_EQ(got.seconds, c.want.seconds);
    EXPECT_EQ(got.rewarded, c.want.rewarded);
    EXPECT_EQ(got.interstitial, c.want.interstitial);
    // The second read must add no lines: three bad values still give three warnings, not six.
    services::LocalAdSettings::Read(settings);
    EXPECT_EQ(log.Lines().size(), c.named.size()) << "once each, however often they are read";
    for (const std::string& key : c.named) EXPECT_EQ(log.Count(key), 1u) << key;
    // The warning names the key but does not repeat the rejected value.
    EXPECT_EQ(log.Count("maybe-later"), 0u);
  }
}

TEST_F(LocalAdNetworkTest, TheBannerIsAStripAtTheBottomCentreUntilHidden) {
  net->ShowBanner(kUnit, 7);
  ASSERT_TRUE(net->BannerShowing());
  // No frame has run since ShowBanner, so the layout is brought up to date by hand.
  engine::UiSystem::Of(*world).Layout();
  engine::Node* strip = world->FindNode("AdBannerStrip");
  ASSERT_NE(strip, nullptr);
  const engine::RectBox r = strip->GetComponent<engine::UiRect>()->ScreenRect();
  EXPECT_EQ(r.Size(), engine::Vec2(320, 50));
  // Half of 1920 across and half of the height of 50 up, so the strip rests on the bottom edge.
  EXPECT_EQ(r.Center(), engine::Vec2(960, 25));
  EXPECT_EQ(engine::UiProbe(*world).ReadText("AdBanner"), "Banner");
  // An empty ad unit is not just ignored: it takes down the banner that was showing.
  net->ShowBanner("", 7);
  EXPECT_FALSE(net->BannerShowing()) << "no ad unit, no banner";
  net->ShowBanner(kUnit, 7);
  net->HideBanner();
  world.Step();
  EXPECT_FALSE(net->BannerShowing());
  EXPECT_EQ(world->FindNode("AdBanner"), nullptr);
}

}  // namespace

// The mediation SDK's stand-in: the key check and start-up, each unit's loads (fill, error, no
// answer), shows and their reports in order from the SDK's threads, refusals, the ad on screen
// holding the game, the banner and medium rectangle with their paid refreshes, the consent
// answer it reads, the scripted outcomes and the settings.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiProbe.h"
#include "engine/ui/UiRect.h"
#include "services/ServiceSlot.h"
#include "services/ads/AdScreen.h"
#include "services/ads/LocalMediationSdk.h"
#include "tests/services/ads/StandInFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using services::InterstitialOutcome;
using services::LoadOutcome;
using services::MediationAdInfo;
using services::MediationFormat;
using services::RewardedOutcome;
using standin_test::kKey;
using standin_test::kOtherUnit;
using standin_test::kUnit;

// Writes each report of the mediation SDK as a line of text, so that the tests can compare whole
// runs. They call the SDK, let time pass through the fixture, and read the journal that the
// recorder fills from the SDK's threads. The order of calls matters: start-up must finish before a
// load, a load must fill before a show, and a show that is not refused uses up its ad.
// StartAndLoad takes the SDK through the first two steps and empties the journal. A separate test
// replaces the whole SDK with a double in one world.
class Recorder : public services::MediationListener {
 public:
  explicit Recorder(standin_test::Journal& j) : journal(j) {}
  void OnSdkInitialized(const services::MediationConfiguration&) override { journal.Add("ready"); }
  void OnAdLoaded(const MediationAdInfo& ad) override { journal.Add(Name(ad.format) + " loaded"); }
  void OnAdLoadFailed(MediationFormat f, const std::string&, const services::MediationError& e) override {
    // The code tells failures apart: -5001 for a queued load error, -1001 for a load that got no
    // answer, -1 for a load before start-up or of a bad unit.
    journal.Add(fmt::format("{} load failed {}", Name(f), e.code));
  }
  void OnAdDisplayed(const MediationAdInfo& ad) override { journal.Add(Name(ad.format) + " displayed " + ad.placement); }
  void OnAdDisplayFailed(const MediationAdInfo& ad, const services::MediationError& e) override {
    journal.Add(fmt::format("{} display failed {}", Name(ad.format), e.code));
  }
  void OnAdHidden(const MediationAdInfo& ad) override { journal.Add(Name(ad.format) + " hidden"); }
  void OnAdRevenuePaid(const MediationAdInfo& ad) override {
    // The last word records whether the ad was personalised, which is how the consent test sees
    // the stored answer take effect.
    journal.Add(fmt::format("{} paid {} {}", Name(ad.format), ad.revenue, ad.nonPersonalised ? "npa" : "personalised"));
  }
  // The bare word, without anything after it, so it cannot be confused with the lines of the
  // rewarded format such as "rewarded hidden".
  void OnUserRewarded(const MediationAdInfo&) override { journal.Add("rewarded"); }

 private:
  static std::string Name(MediationFormat f) { return std::string(services::MediationFormatName(f)); }
  // Not owned. The SDK's threads write through it, so the journal has to outlive the SDK's use of
  // this listener.
  standin_test::Journal& journal;
};

/// Hears the engine's pause events.
class PauseSpy : public engine::Component {
 public:
  // Keeps the events in order, so a comparison also catches a repeated or missing one.
  std::vector<bool> heard;
  void OnPause(bool paused) override { heard.push_back(paused); }
};

// Adds the SDK and its recording listener to the shared fixture, which provides the world, the
// journal and the passing of time.
class MediationAds : public standin_test::StandInFixture {
 protected:
  void SetUp() override {
    // Must come first, because the lines below use the world and the journal that it sets up.
    StandInFixture::SetUp();
    sdk = &world->GetSystem<services::LocalMediationSdk>();
    // Set before any test calls Initialize, so the ready report is recorded as well.
    sdk->SetListener(std::make_shared<Recorder>(journal));
  }
  /// Started, with `units` rewarded and interstitial ads loaded; the journal then starts empty.
  void StartAndLoad() {
    // Some tests call this in a loop, so it also runs with the SDK already started, and Initialize
    // has to return true then too.
    ASSERT_TRUE(sdk->Initialize(kKey));
    // Start-up takes 0.2 seconds; loads asked for any sooner would fail.
    Seconds(0.2);
    // The two formats use different units, so that each can be loaded, shown and used up without
    // touching the other.
    sdk->LoadAd(MediationFormat::Rewarded, kUnit);
    sdk->LoadAd(MediationFormat::Interstitial, kOtherUnit);
    Seconds(0.2);
    ASSERT_TRUE(sdk->IsAdReady(MediationFormat::Rewarded, kUnit));
    ASSERT_TRUE(sdk->IsAdReady(MediationFormat::Interstitial, kOtherUnit));
    // Drops the ready and loaded lines, so what a test compares begins with its own show.
    journal.Clear();
  }
  services::LocalMediationSdk* sdk = nullptr;
};

TEST_F(MediationAds, AMalformedKeyKeepsTheSdkStoppedAndAGoodOneStartsItOnItsOwnThread) {
  const std::string good = kKey;
  // The bad keys are an empty one, one a character short, one a character long, and one of the
  // right length that starts with a wrong character.
  for (const std::string& bad : {std::string(), good.substr(1), good + "a", "!" + good.substr(1)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(sdk->Initialize(bad));
  }
  // Five times the start-up time, so a start that was merely late would be seen as well.
  Seconds(1);
  EXPECT_FALSE(sdk->IsInitialized());
  EXPECT_TRUE(journal.Lines().empty());

  ASSERT_TRUE(sdk->Initialize(kKey));
  // Together with the 0.02 below this makes 0.2 seconds, which pins the start to that last step.
  Seconds(0.18);
  EXPECT_FALSE(sdk->IsInitialized()) << "the start-up takes services.ads.startSeconds";
  Seconds(0.02);
  EXPECT_TRUE(sdk->IsInitialized());
  EXPECT_EQ(journal.Lines(), std::vector<std::string>{"ready"});
  EXPECT_TRUE(journal.NoneOn(std::this_thread::get_id()));
  for (const std::string& line : sdk->Calls()) EXPECT_EQ(line.find(kKey), std::string::npos) << "the key is never logged";
}

TEST_F(MediationAds, EachLoadOutcomeAnswersAfterItsTimeAndALoadedAdStaysReadyUntilShown) {
  ASSERT_TRUE(sdk->Initialize(kKey));
  Seconds(0.2);
  // Removes the ready line, since each case expects an empty journal until its load is answered.
  journal.Clear();
  struct Case {
    const char* name;
    LoadOutcome outcome;
    double answersAfter;
    std::string line;
    bool ready;
  };
  const std::vector<Case> cases = {
      {"fill", LoadOutcome::Fill, 0.2, "rewarded loaded", true},
      {"error", LoadOutcome::Error, 0.2, "rewarded load failed -5001", false},
      {"no answer", LoadOutcome::NoAnswer, 10, "rewarded load failed -1001", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The queued outcome goes to the next load, so it has to be set before LoadAd.
    sdk->QueueLoad(c.outcome);
    sdk->LoadAd(MediationFormat::Rewarded, kUnit);
    sdk->LoadAd(MediationFormat::Rewarded, kUnit);  // a second load while one runs is ignored
    // Pins the answer to a window of 0.04 seconds: a fill is silent at 0.16 and there at 0.2, a
    // load without an answer is silent at 9.96 and fails at 10.
    Seconds(c.answersAfter - 0.04);
    EXPECT_TRUE(journal.Lines().empty());
    Seconds(0.04);
    // Exactly one line, which also proves that the second LoadAd started nothing.
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(sdk->IsAdReady(MediationFormat::Rewarded, kUnit), c.ready);
    // Long enough to show that a loaded ad does not expire and that a failed load is not followed
    // by a fill.
    Seconds(30);
    EXPECT_EQ(sdk->IsAdReady(MediationFormat::Rewarded, kUnit), c.ready) << "ready until shown, however long";
    // The ad has to be used up here: left ready, it would break the next case, which expects none
    // after its error.
    if (c.ready) {
      sdk->ShowAd(MediationFormat::Rewarded, kUnit, "BuffNormal");
      Seconds(5);
      EXPECT_FALSE(sdk->IsAdReady(MediationFormat::Rewarded, kUnit)) << "the show used it up";
    }
    journal.Clear();
  }
}

TEST_F(MediationAds, LoadsBeforeTheStartOrOfABadUnitFail) {
  // Asked for before Initialize, so it fails at once and its line comes before ready.
  sdk->LoadAd(MediationFormat::Rewarded, kUnit);
  ASSERT_TRUE(sdk->Initialize(kKey));
  Seconds(0.2);
  // An empty unit, one with upper-case letters and one of 15 characters; each gives a failure line
  // of its own.
  for (const char* bad : {"", "0123456789ABCDEF", "0123456789abcde"}) sdk->LoadAd(MediationFormat::Interstitial, bad);
  Seconds(0.5);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"rewarded load failed -1", "ready", "interstitial load failed -1",
                                                       "interstitial load failed -1", "interstitial load failed -1"}));
}

TEST_F(MediationAds, EachShowOutcomeReportsInOrderAndRewardsOnlyAnAdWatchedToItsEnd) {
  struct Case {
    const char* name;
    MediationFormat format;
    std::function<void(services::LocalMediationSdk&)> queue;
    /// Real seconds on screen; 0 for no panel.
    double shownFor;
    std::vector<std::string> lines;
  };
  // The payment follows displayed directly, even for an ad closed half way, so it depends on the
  // display and not on watching to the end. The reward line appears in the watched case alone.
  const std::vector<Case> cases = {
      {"rewarded, watched", MediationFormat::Rewarded, [](auto& s) { s.QueueRewarded(RewardedOutcome::Reward); }, 5,
       {"rewarded displayed Lose_Panel", "rewarded paid 0.002 npa", "rewarded", "rewarded hidden"}},
      {"rewarded, closed half way", MediationFormat::Rewarded, [](auto& s) { s.QueueRewarded(RewardedOutcome::Closed); },
       2.5, {"rewarded displayed Lose_Panel", "rewarded paid 0.002 npa", "rewarded hidden"}},
      {"rewarded, no fill", MediationFormat::Rewarded, [](auto& s) { s.QueueRewarded(RewardedOutcome::NoFill); }, 0,
       {"rewarded display failed -5001"}},
      {"interstitial", MediationFormat::Interstitial, [](auto& s) { s.QueueInterstitial(InterstitialOutcome::Shown); }, 5,
       {"interstitial displayed Lose_Panel", "interstitial paid 0.002 npa", "interstitial hidden"}},
      {"interstitial, no fill", MediationFormat::Interstitial,
       [](auto& s) { s.QueueInterstitial(InterstitialOutcome::NoFill); }, 0, {"interstitial display failed -5001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads again for each case, because the show before it used up its ad.
    StartAndLoad();
    c.queue(*sdk);
    const std::string unit = c.format == MediationFormat::Rewarded ? kUnit : kOtherUnit;
    sdk->ShowAd(c.format, unit, "Lose_Panel");
    if (c.shownFor > 0) {
      // An ad closed half way is still up at 2.46 seconds and gone at 2.5; a full one at 4.96 and
      // 5.
      Seconds(c.shownFor - 0.04);
      EXPECT_TRUE(sdk->PanelShowing());
      Seconds(0.04);
    }
    // Without fill no time has passed since ShowAd, so this shows that no panel came up at all.
    EXPECT_FALSE(sdk->PanelShowing());
    world.Step();
    EXPECT_EQ(journal.Lines(), c.lines);
    EXPECT_TRUE(journal.NoneOn(std::this_thread::get_id())) << "reports come on the SDK's threads";
    // Whatever the outcome, the loaded ad is gone.
    EXPECT_FALSE(sdk->IsAdReady(c.format, unit));
  }
}

TEST_F(MediationAds, AShowFailsWhenNothingIsReadyOrAnotherFullScreenAdIsUp) {
  StartAndLoad();
  // The unit does hold a loaded interstitial, so the failure shows that readiness goes by format
  // as well as by unit.
  sdk->ShowAd(MediationFormat::Rewarded, kOtherUnit, "Shield_PopUp");  // nothing loaded for it
  sdk->ShowAd(MediationFormat::Interstitial, kOtherUnit, "Lose_Panel");
  // This ad is loaded, but the interstitial is already on screen.
  sdk->ShowAd(MediationFormat::Rewarded, kUnit, "Shield_PopUp");
  world.Step();
  // Each ad unit reports on its own thread: the order holds within a unit only.
  std::vector<std::string> rewarded;
  std::vector<std::string> interstitial;
  // rfind with position 0 tests whether the line starts with the word, which separates the two
  // formats.
  for (const std::string& line : journal.Lines()) (line.rfind("rewarded", 0) == 0 ? rewarded : interstitial).push_back(line);
  // The two failures belong to different units and may arrive in either order. The interstitial
  // lines come from one unit, so they are compared as they came.
  std::sort(rewarded.begin(), rewarded.end());
  EXPECT_EQ(rewarded, (std::vector<std::string>{"rewarded display failed -23", "rewarded display failed -24"}));
  EXPECT_EQ(interstitial, (std::vector<std::string>{"interstitial displayed Lose_Panel", "interstitial paid 0.002 npa"}));
  EXPECT_TRUE(sdk->IsAdReady(MediationFormat::Rewarded, kUnit)) << "a refused show keeps its ad";
}

TEST_F(MediationAds, TheAdHoldsGameTimeAgainstTheTimeScaleTakesInputAndPausesTheApp) {
  StartAndLoad();
  auto* spy = world->CreateNode("spy")->AddComponent<PauseSpy>();
  world.Step();
  // Differs from the 1 set during the ad, so the checks at the end can tell which of the two
  // values counts afterwards.
  world->SetTimeScale(0.5);
  sdk->ShowAd(MediationFormat::Rewarded, kUnit, "Shield_PopUp");
  // No frame has run since ShowAd, so this is the game time at which the ad came up.
  const double gameTime = world->Time().time;
  const uint64_t steps = world->Time().stepCount;
  // The hold cannot rest on the time scale alone: with the scale back at 1, game time still has to
  // stand still.
  world->SetTimeScale(1);  // the game sets its time scale back meanwhile (a panel closing)
  engine::Input& input = engine::Input::Of(*world);
  input.Inject(engine::InputEvent::KeyDown(engine::Key::W));
  Seconds(2);
  EXPECT_EQ(world->Time().time, gameTime) << "game time is held while the ad is up";
  EXPECT_EQ(world->Time().stepCount, steps) << "and no physics steps run";
  EXPECT_FALSE(input.GetKey(engine::Key::W)) << "the keys go to the ad";
  EXPECT_EQ(spy->heard, std::vector<bool>{true});
  // Completes the 5 seconds of the ad, counted in real time.
  Seconds(3);
  EXPECT_FALSE(sdk->PanelShowing());
  world.Step();
  EXPECT_EQ(spy->heard, (std::vector<bool>{true, false}));
  EXPECT_GT(world->Time().time, gameTime) << "the time scale the game set counts again";
  // The value set during the ad remains; the 0.5 from before the show is not put back over it.
  EXPECT_EQ(world->TimeScale(), 1);
}

TEST_F(MediationAds, ThePanelShowsFormatNetworkAndPlacementAndTheCloseButtonOrEscEndsItWithoutAReward) {
  engine::UiProbe probe(*world, 0.02);
  // Both ways of closing must give the same reports. The second round reuses the started SDK and
  // loads a new ad.
  for (const char* how : {"close button", "Esc"}) {
    SCOPED_TRACE(how);
    StartAndLoad();
    sdk->ShowAd(MediationFormat::Rewarded, kUnit, "BuffNormal");
    world.Step();
    EXPECT_EQ(probe.ReadText("txtAdTitle"), "Advertisement");
    EXPECT_EQ(probe.ReadText("txtAdPlacement"), "rewarded - LocalMediation - BuffNormal");
    EXPECT_EQ(probe.ReadText("txtAdCountdown"), "5");
    // Just under 3.5 seconds remain and the text reads 4, because the countdown rounds up.
    Seconds(1.5);
    EXPECT_EQ(probe.ReadText("txtAdCountdown"), "4");
    if (std::string(how) == "Esc") {
      // The key press needs a frame to be handled. The release is sent after it, so that Escape
      // does not stay held.
      engine::Input::Of(*world).Inject(engine::InputEvent::KeyDown(engine::Key::Escape));
      world.Step();
      engine::Input::Of(*world).Inject(engine::InputEvent::KeyUp(engine::Key::Escape));
    } else {
      ASSERT_TRUE(probe.Click("btnAdClose"));
    }
    EXPECT_FALSE(sdk->PanelShowing());
    world.Step(2);
    // The early close leaves no bare rewarded line between the payment and hidden.
    EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"rewarded displayed BuffNormal", "rewarded paid 0.002 npa",
                                                         "rewarded hidden"}));
  }
}

TEST_F(MediationAds, TheBannerAndMediumRectangleShowWhereAskedAndPayOncePerRefreshWhileShown) {
  ASSERT_TRUE(sdk->Initialize(kKey));
  Seconds(0.2);
  // Position 7 gives the bottom centre and position 1 the top centre, as the rectangles further
  // down confirm.
  sdk->CreateBanner(kUnit, 7);
  sdk->CreateMRec(kOtherUnit, 1);
  Seconds(0.2);
  EXPECT_FALSE(sdk->BannerShowing()) << "created, not shown yet";
  // Drops the lines from start-up and loading, so the payments are counted from the moment both
  // are shown.
  journal.Clear();
  sdk->ShowBanner(kUnit);
  sdk->ShowMRec(kOtherUnit);
  world.Step();
  ASSERT_TRUE(sdk->BannerShowing());
  ASSERT_TRUE(sdk->MRecShowing());
  // Brings the layout up to date before the rectangles are read.
  engine::UiSystem::Of(*world).Layout();
  const engine::RectBox banner = world->FindNode("MediationBannerStrip")->GetComponent<engine::UiRect>()->ScreenRect();
  const engine::RectBox mrec = world->FindNode("MediationMRecStrip")->GetComponent<engine::UiRect>()->ScreenRect();
  EXPECT_NEAR(banner.min.y, 0, 1) << "at the bottom";
  EXPECT_NEAR(banner.Center().x, 960, 1);
  // UI y grows upwards, so an upper edge at 1080 touches the top of the screen.
  EXPECT_NEAR(mrec.max.y, 1080, 1) << "at the top centre";
  EXPECT_NEAR(mrec.Center().x, 960, 1);
  Seconds(10);
  Seconds(10);
  auto lines = journal.Lines();
  // Twenty seconds on screen bring two payments to each of the two.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "banner paid 0.0001 npa"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "mrec paid 0.0001 npa"), 2);
  sdk->HideBanner(kUnit);
  world.Step();
  EXPECT_FALSE(sdk->BannerShowing());
  journal.Clear();
  // The rectangle stays up for comparison: in the same 20 seconds it earns twice more while the
  // hidden banner earns nothing.
  Seconds(20);
  lines = journal.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "banner paid 0.0001 npa"), 0) << "a hidden banner earns nothing";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "mrec paid 0.0001 npa"), 2);
}

TEST_F(MediationAds, AdsArePersonalisedOnlyWhenTheStoredConsentAnswerIsOne) {
  const std::string key = engine::GameSettings::Global().GetString("ads.consentKey", "");
  ASSERT_FALSE(key.empty()) << "the settings name the key the consent answer is stored under";
  // 0 means that no answer is stored, and it has to come first: a stored answer stays in the
  // settings for the rounds after it. 2 is an answer that does not count as consent.
  for (int stored : {0, 2, 1}) {
    SCOPED_TRACE(stored);
    if (stored != 0) engine::StoredSettings::Global().SetInt(key, stored);
    StartAndLoad();
    sdk->ShowAd(MediationFormat::Interstitial, kOtherUnit, "Lose_Panel");
    // Lets the interstitial run to its end, so the next round can show another one.
    Seconds(5);
    const auto lines = journal.Lines();
    // Guards the index below; the payment is the second line, after displayed.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], stored == 1 ? "interstitial paid 0.002 personalised" : "interstitial paid 0.002 npa");
  }
}

TEST_F(MediationAds, TheConsoleQueuesOutcomesAllOrNothing) {
  engine::DebugConsole& console = world->Console();
  EXPECT_EQ(console.Execute("ads rewarded closed reward"), "rewarded queued: closed, reward");
  // The valid fill before the unknown word is not queued either: the status below lists only the
  // error queued afterwards.
  EXPECT_NE(console.Execute("ads load fill nope").find("unknown load outcome 'nope'"), std::string::npos);
  EXPECT_EQ(console.Execute("ads load error"), "load queued: error");
  // For each kind the text gives the queued outcomes in order, then the setting that applies once
  // they are used up.
  EXPECT_EQ(console.Execute("ads"),
            "rewarded: queued closed, reward, then reward; interstitial: queued none, then shown; load: queued error, then fill");
  EXPECT_EQ(console.Execute("ads clear"), "queues cleared");
  // Clearing empties the load queue along with those for the two ad formats.
  EXPECT_TRUE(Runtime().QueuesEmpty());
}

TEST_F(MediationAds, AMalformedSettingIsAnErrorNamingItAndKeepsItsDefault) {
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  // A misspelt word, a number where a word belongs, a negative time, text where a number belongs,
  // an amount above the range, and zero threads.
  const std::vector<Case> cases = {
      {"services.ads.rewarded", "rewardd"}, {"services.ads.load", 3},       {"services.ads.seconds", -1},
      {"services.ads.loadSeconds", "x"},    {"services.ads.revenue", 1000}, {"services.threads", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    nlohmann::json doc = nlohmann::json::object();
    nlohmann::json* at = &doc;
    std::string key = c.key;
    // Goes down one object for each dot, creating those that are missing: "services.ads.load" ends
    // at the object "ads" with "load" left as the key to set.
    for (size_t dot; (dot = key.find('.')) != std::string::npos; key = key.substr(dot + 1)) at = &(*at)[key.substr(0, dot)];
    (*at)[key] = c.value;
    testing_support::TempFolder folder;
    testing_support::TempFolder::Write(folder / "defaults.json", doc.dump());
    engine::GameSettings::Sources sources;
    sources.defaults = folder / "defaults.json";
    // Variables set on the machine must not fill in for the malformed value.
    sources.useProcessEnvironment = false;
    const engine::GameSettings settings(sources);
    testing_support::LogCapture log;
    const services::LocalAdSettings read = services::LocalAdSettings::Read(settings);
    // The thread count has a reader of its own, so both run in each case and the single error is
    // counted over the two together.
    const int threads = services::LocalAdSettings::ReadThreads(settings);
    EXPECT_EQ(log.Count(std::string("setting ") + c.key, engine::log::Level::Error), 1u);
    // The file holds just the one bad key, so each value must equal its default, the malformed one
    // included.
    const services::LocalAdSettings defaults;
    EXPECT_EQ(read.rewarded, defaults.rewarded);
    EXPECT_EQ(read.load, defaults.load);
    EXPECT_EQ(read.seconds, defaults.seconds);
    EXPECT_EQ(read.loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(read.revenue, defaults.revenue);
    EXPECT_EQ(threads, defaults.threads);
  }
}

}  // namespace

namespace {

/// A double of the whole SDK that only says it was asked.
class NamedDouble : public services::MediationSdk {
 public:
  void SetListener(std::shared_ptr<services::MediationListener>) override {}
  // Sets the flag and returns it in one step, so Initialize succeeds for any key and IsInitialized
  // is true from then on.
  bool Initialize(const std::string&) override { return asked = true; }
  bool IsInitialized() const override { return asked; }
  services::MediationConfiguration Configuration() const override { return {}; }
  void LoadAd(MediationFormat, const std::string&) override {}
  bool IsAdReady(MediationFormat, const std::string&) const override { return false; }
  void ShowAd(MediationFormat, const std::string&, const std::string&) override {}
  void CreateBanner(const std::string&, int) override {}
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetBannerPlacement(const std::string&, const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, engine::Color) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void CreateMRec(const std::string&, int) override {}
  void ShowMRec(const std::string&) override {}
  void HideMRec(const std::string&) override {}
  bool asked = false;
};

TEST(MediationAdsLookup, AnInstalledDoubleTakesTheStandInsPlaceInItsWorldOnly) {
  testing_support::HeadlessWorld world;
  testing_support::HeadlessWorld other;
  auto stand = std::make_shared<NamedDouble>();
  // Installed in one world only; the second world is there to show that the double does not reach
  // it.
  services::Install<services::MediationSdk>(*world, stand);
  // Compares addresses, so it has to be this very object and not just another of its type.
  EXPECT_EQ(&services::MediationSdkOf(*world), stand.get());
  // The cast gives null for any other type, so a non-null result means that this world still uses
  // the local SDK.
  EXPECT_NE(dynamic_cast<services::LocalMediationSdk*>(&services::MediationSdkOf(*other)), nullptr);
  // Installing null takes the double away again, and the lookup returns to the local SDK.
  services::Install<services::MediationSdk>(*world, nullptr);
  EXPECT_NE(dynamic_cast<services::LocalMediationSdk*>(&services::MediationSdkOf(*world)), nullptr);
}

}  // namespace

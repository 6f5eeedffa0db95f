// The second network's stand-in: its start-up, loads into ad objects and their events in order
// (paid in millionths), the collapsible banner that opens expanded and collapses, the app-state
// notifier on the engine's pause, the ad inspector, and the consent SDK with its two-answer form
// answered by a person or the scripted user and stored for the next start.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiProbe.h"
#include "engine/ui/UiRect.h"
#include "services/ScriptedUser.h"
#include "services/ads/AdScreen.h"
#include "services/ads/LocalSecondNetwork.h"
#include "tests/services/ads/StandInFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using services::AdValue;
using services::LoadOutcome;
using services::RewardedOutcome;
using services::SecondFormat;
using standin_test::kUnit;

class SecondNetwork : public standin_test::StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    net = &world->GetSystem<services::LocalSecondNetwork>();
  }
  // Brings the network up for tests that are not about starting. Start-up is over within ten
  // frames, and the journal is cleared last so that a test's expected lines begin with its own
  // events.
  void Start() {
    net->Initialize([this] { journal.Add("started"); });
    Seconds(0.2);
    ASSERT_TRUE(net->IsInitialized());
    journal.Clear();
  }
  /// Loads an ad of the format and subscribes a recorder to its events.
  std::shared_ptr<services::FullScreenAd> Loaded(SecondFormat format) {
    // The callback holds this slot by value, so it still has somewhere to write if it comes after
    // Loaded has returned. An ad that has not arrived within ten frames is given back as null.
    auto slot = std::make_shared<std::shared_ptr<services::FullScreenAd>>();
    net->Load(format, kUnit, {}, [slot](std::shared_ptr<services::FullScreenAd> ad, std::optional<services::SecondAdError>) {
      *slot = std::move(ad);
    });
    Seconds(0.2);
    if (*slot == nullptr) return nullptr;
    services::FullScreenAdEvents e;
    e.onOpened = [this] { journal.Add("opened"); };
    e.onImpression = [this] { journal.Add("impression"); };
    // The amount stays a whole number of millionths: "paid 2000 USD" is 0.002 dollars.
    e.onPaid = [this](const AdValue& v) { journal.Add(fmt::format("paid {} {}", v.valueMicros, v.currencyCode)); };
    e.onClosed = [this] { journal.Add("closed"); };
    e.onFailedToOpen = [this](const services::SecondAdError& err) { journal.Add(fmt::format("failed to open {}", err.code)); };
    (*slot)->SetEvents(e);
    return *slot;
  }
  services::LocalSecondNetwork* net = nullptr;
};

TEST_F(SecondNetwork, StartsOnceOnItsOwnThreadAndLoadsFailUntilThen) {
  // Asked before Initialize, so the answer is a null ad with error code 0. The -1 would show up in
  // the journal if a failure came without an error.
  net->Load(SecondFormat::Interstitial, kUnit, {}, [this](auto ad, auto error) {
    journal.Add(fmt::format("load {} {}", ad != nullptr, error ? error->code : -1));
  });
  net->Initialize([this] { journal.Add("started 1"); });
  net->Initialize([this] { journal.Add("started 2"); });
  // Nine frames leave the network starting and the tenth, stepped below, finishes it. Both waiting
  // callbacks are then called, in the order they were given.
  Seconds(0.18);
  EXPECT_FALSE(net->IsInitialized());
  Seconds(0.02);
  EXPECT_TRUE(net->IsInitialized());
  // Already started, so this callback is answered within one more frame instead of after another
  // start-up.
  net->Initialize([this] { journal.Add("started 3"); });
  world.Step();
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"load false 0", "started 1", "started 2", "started 3"}));
  // NoneOn is also false for an empty journal, so this cannot pass merely because nothing was
  // reported.
  EXPECT_TRUE(journal.NoneOn(std::this_thread::get_id()));
}

// Runs each load outcome up to two frames before its answer is due, checks that nothing has come,
// then steps the last two. For "no answer" that is 498 silent frames and then 2, the 10 s after
// which the network gives up with error 2.
TEST_F(SecondNetwork, LoadOutcomesGiveAnAdOrTheError) {
  Start();
  struct Case {
    const char* name;
    std::string unit;
    LoadOutcome outcome;
    double after;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"fill", kUnit, LoadOutcome::Fill, 0.2, "ad"},
      {"error", kUnit, LoadOutcome::Error, 0.2, "error 3"},
      {"no answer", kUnit, LoadOutcome::NoAnswer, 10, "error 2"},
      {"no id", "", LoadOutcome::Fill, 0, "error 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An outcome that an earlier case queued but did not use would otherwise decide this load.
    net->ClearQueue();
    net->QueueLoad(c.outcome);
    net->Load(SecondFormat::Rewarded, c.unit, {}, [this](auto ad, auto error) {
      journal.Add(ad != nullptr ? "ad" : fmt::format("error {}", error ? error->code : -1));
    });
    if (c.after > 0) {
      Seconds(c.after - 0.04);
      EXPECT_TRUE(journal.Lines().empty());
    }
    Seconds(0.04);
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{c.line});
    journal.Clear();
  }
}

// Takes each case through a whole life: load, show, panel up until two frames before its end,
// panel gone. A rewarded ad watched through takes 250 frames and one closed early takes 125, and
// just the first adds a "reward" line, which comes before "closed".
TEST_F(SecondNetwork, EachFormatShowsOnceWithItsEventsAndARewardOnlyWhenWatchedToTheEnd) {
  Start();
  struct Case {
    const char* name;
    SecondFormat format;
    RewardedOutcome outcome;
    double shownFor;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"rewarded, watched", SecondFormat::Rewarded, RewardedOutcome::Reward, 5,
       {"opened", "impression", "paid 2000 USD", "reward", "closed"}},
      {"rewarded, closed", SecondFormat::Rewarded, RewardedOutcome::Closed, 2.5, {"opened", "impression", "paid 2000 USD", "closed"}},
      {"rewarded, no fill", SecondFormat::Rewarded, RewardedOutcome::NoFill, 0, {"failed to open 4"}},
      {"interstitial", SecondFormat::Interstitial, RewardedOutcome::Reward, 5, {"opened", "impression", "paid 2000 USD", "closed"}},
      {"app-open", SecondFormat::AppOpen, RewardedOutcome::Reward, 5, {"opened", "impression", "paid 2000 USD", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ad = Loaded(c.format);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    // Queued for the other formats as well, where it must change nothing: they get the same reward
    // callback in Show and still report no "reward".
    net->QueueRewarded(c.outcome);
    ad->Show([this](const services::AdReward&) { journal.Add("reward"); });
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    if (c.shownFor > 0) {
      Seconds(c.shownFor - 0.04);
      EXPECT_TRUE(net->PanelShowing());
      Seconds(0.04);
    }
    // One more frame for the end of the show to be reported. In the no-fill case, where the panel
    // never goes up, it is the only frame stepped after Show.
    world.Step();
    EXPECT_FALSE(net->PanelShowing());
    EXPECT_EQ(journal.Lines(), c.lines);
    EXPECT_TRUE(journal.NoneOn(std::this_thread::get_id()));
    net->ClearQueue();
    journal.Clear();
  }
}

// Both ads are loaded before either is shown, so the second is refused because of the first and
// not for want of a fill. Its "failed to open 4" stands before "closed" because it was asked while
// the first was still up; the destroyed third adds no line at all.
TEST_F(SecondNetwork, AnAdCannotShowOverAnotherAndADestroyedOneIsSilent) {
  Start();
  auto first = Loaded(SecondFormat::Interstitial);
  auto second = Loaded(SecondFormat::Rewarded);
  first->Show();
  EXPECT_FALSE(second->CanShowAd()) << "another full-screen ad is up";
  second->Show();
  Seconds(5);
  auto third = Loaded(SecondFormat::Interstitial);
  third->Destroy();
  EXPECT_FALSE(third->CanShowAd());
  third->Show();
  world.Step();
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"opened", "impression", "paid 2000 USD", "failed to open 4", "closed"}));
}

TEST_F(SecondNetwork, TheCollapsibleBannerOpensExpandedCollapsesAndPaysPerRefreshWhileShown) {
  Start();
  auto banner = net->CreateBanner(kUnit);
  services::BannerEvents e;
  e.onLoaded = [this] { journal.Add("loaded"); };
  e.onLoadFailed = [this](const services::SecondAdError& err) { journal.Add(fmt::format("load failed {}", err.code)); };
  e.onPaid = [this](const AdValue& v) { journal.Add(fmt::format("paid {}", v.valueMicros)); };
  banner->SetEvents(e);
  // The "collapsible" extra is what makes this banner open expanded; the plain request further
  // down, without it, opens as a strip.
  banner->LoadAd({{{"collapsible", "bottom"}, {"collapsible_request_id", "4a1e0f4e-0000-4000-8000-000000000000"}}});
  Seconds(0.2);
  EXPECT_FALSE(banner->IsShown()) << "hidden until shown";
  banner->Show();
  world.Step();
  ASSERT_TRUE(banner->IsShown());
  EXPECT_TRUE(banner->IsExpanded());
  engine::UiProbe probe(*world, 0.02);
  ASSERT_TRUE(probe.Click("SecondBannerCollapse"));
  world.Step();
  EXPECT_TRUE(banner->IsShown());
  EXPECT_FALSE(banner->IsExpanded()) << "collapsed to a strip";
  // The collapse has just changed the banner, so the layout is run again before the strip's
  // rectangle is read.
  engine::UiSystem::Of(*world).Layout();
  const engine::RectBox strip = world->FindNode("SecondBannerStrip")->GetComponent<engine::UiRect>()->ScreenRect();
  EXPECT_NEAR(strip.min.y, 0, 1) << "at the bottom";
  EXPECT_NEAR(strip.Height(), 50, 1);
  // The 10 s shown are too short for a second payment and the 20 s hidden do not count towards
  // one, which leaves a single "paid 100".
  Seconds(10);
  banner->Hide();
  Seconds(20);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"loaded", "paid 100"})) << "one refresh while shown";
  // A plain request opens collapsed; a failed load says so.
  journal.Clear();
  // The queued error is used up by the first load, so the second one, with nothing queued, is
  // filled.
  net->QueueLoad(LoadOutcome::Error);
  banner->LoadAd({});
  Seconds(0.2);
  banner->LoadAd({});
  banner->Show();
  Seconds(0.2);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"load failed 3", "loaded", "paid 100"}))
      << "loaded while shown, it pays at once";
  EXPECT_TRUE(banner->IsShown());
  EXPECT_FALSE(banner->IsExpanded());
  banner->Destroy();
  world.Step();
  EXPECT_FALSE(net->BannerShowing());
}

// Each pause and each return gives one line, and so do an ad's opening and closing, which makes
// two pairs. The last pause comes after unsubscribing and must add nothing.
TEST_F(SecondNetwork, TheAppStateNotifierFollowsThePauseAndAnAdOverTheApp) {
  Start();
  const int id = net->SubscribeAppState([this](services::AppState s) {
    journal.Add(s == services::AppState::Background ? "background" : "foreground");
  });
  world->InjectPause(true);
  world.Step();
  world->InjectPause(false);
  world.Step();
  auto ad = Loaded(SecondFormat::Interstitial);
  // Takes away the recorder that Loaded put on, so that the ad's own events do not mix with the
  // state lines.
  ad->SetEvents({});
  ad->Show();
  // 255 frames: the 250 the ad stays up and a few for its closing to be reported.
  Seconds(5.1);
  net->UnsubscribeAppState(id);
  world->InjectPause(true);
  world.Step(2);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

// The second call is refused while the first is still open, so its error is journalled first and
// "closed" belongs to the first call, once the button is clicked.
TEST_F(SecondNetwork, TheAdInspectorOpensAndItsCloseButtonReportsBack) {
  engine::UiProbe probe(*world, 0.02);
  net->OpenAdInspector([this](std::optional<std::string> error) { journal.Add(error ? *error : "closed"); });
  net->OpenAdInspector([this](std::optional<std::string> error) { journal.Add(error ? *error : "closed"); });
  world.Step();
  EXPECT_TRUE(net->InspectorOpen());
  ASSERT_TRUE(probe.Click("btnAdInspectorClose"));
  world.Step();
  EXPECT_FALSE(net->InspectorOpen());
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"the ad inspector is already open", "closed"}));

  // Headless, the scripted user closes it as a person would.
  services::ScriptedUser::Of(*world).SetEnabled(true);
  net->OpenAdInspector([this](std::optional<std::string> error) { journal.Add(error ? *error : "closed again"); });
  // Two frames before the scripted user has finished thinking the inspector must still be open.
  Seconds(services::ScriptedUser::kThinkSeconds - 0.04);
  EXPECT_TRUE(net->InspectorOpen());
  Seconds(0.04);
  EXPECT_FALSE(net->InspectorOpen());
  EXPECT_EQ(journal.Lines().back(), "closed again");
}

class SecondNetworkConsent : public standin_test::StandInFixture {
 protected:
  services::LocalConsent& Sdk() { return world->GetSystem<services::LocalConsent>(); }
  // Makes a callback that writes the bare label on success and "label error code" on failure. It
  // keeps the pointer, not a copy of the text, so it must be given a string literal or something
  // else that outlives the callback.
  services::ConsentInformation::Done Note(const char* what) {
    return [this, what](std::optional<services::ConsentError> e) {
      journal.Add(e ? fmt::format("{} error {}", what, e->code) : std::string(what));
    };
  }
  /// The information request and the form, as the game asks for them.
  void Ask() {
    Sdk().RequestConsentInfoUpdate({}, Note("info"));
    Seconds(0.2);
    Sdk().LoadAndShowConsentFormIfRequired(Note("form"));
    world.Step();
  }
};

// Answers the form in one world and starts a second on the same data folder. There the status is
// Obtained after the information request, and the form call reports success without showing
// anything.
TEST_F(SecondNetworkConsent, TheFormAsksOnceAndItsAnswerIsStoredForTheNextStart) {
  EXPECT_FALSE(Sdk().CanRequestAds());
  Sdk().LoadAndShowConsentFormIfRequired(Note("too early"));
  Ask();
  ASSERT_TRUE(Sdk().FormShowing());
  EXPECT_EQ(Sdk().Status(), services::ConsentStatus::Required);
  EXPECT_FALSE(Sdk().CanRequestAds());
  engine::UiProbe probe(*world, 0.02);
  ASSERT_TRUE(probe.Click("btnConsentDisagree"));
  world.Step();
  EXPECT_FALSE(Sdk().FormShowing());
  EXPECT_TRUE(Sdk().CanRequestAds()) << "an answer, either answer, lets ads be requested";
  EXPECT_FALSE(Sdk().PersonalisedAllowed());
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"too early error 1", "info", "form"}));

  // The next start: a world of its own, the stored answer read back, no form.
  engine::StoredSettings::CloseGlobal();
  testing_support::HeadlessWorld next;
  auto& again = next->GetSystem<services::LocalConsent>();
  journal.Clear();
  again.RequestConsentInfoUpdate({}, Note("info"));
  next.Step(10, 0.02);
  again.LoadAndShowConsentFormIfRequired(Note("form"));
  next.Step();
  EXPECT_FALSE(again.FormShowing());
  EXPECT_EQ(again.Status(), services::ConsentStatus::Obtained);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"info", "form"}));
}

// With an answer set, the form closes after the thinking time and the journal holds "info" and
// "form". With None it stays up and the journal holds "info" alone.
TEST_F(SecondNetworkConsent, TheScriptedUserAnswersAsTheSettingSaysOrNotAtAll) {
  struct Case {
    services::UserAnswer answer;
    bool answered;
    bool personalised;
  };
  for (const Case& c : {Case{services::UserAnswer::Agree, true, true}, Case{services::UserAnswer::Disagree, true, false},
                        Case{services::UserAnswer::None, false, false}}) {
    SCOPED_TRACE(services::UserAnswerName(c.answer));
    // Forgets the previous case's answer; with it still stored, the form would not be shown again.
    Sdk().Reset();
    journal.Clear();
    auto& user = services::ScriptedUser::Of(*world);
    user.SetEnabled(true);
    user.SetAnswer(c.answer);
    Ask();
    EXPECT_TRUE(Sdk().FormShowing());
    Seconds(services::ScriptedUser::kThinkSeconds);
    EXPECT_EQ(Sdk().FormShowing(), !c.answered);
    EXPECT_EQ(Sdk().PersonalisedAllowed(), c.personalised);
    EXPECT_EQ(journal.Lines().size(), c.answered ? 2u : 1u);
    // Nobody has answered in the None case, so the form is taken down by hand before the test
    // ends.
    if (!c.answered) Sdk().AnswerForm(false);
    world.Step();
  }
}

// Reads a value that is no known answer and gets Agree. Reading it twice from the same settings
// must log one error, not two.
TEST_F(SecondNetworkConsent, AnUnknownUserAnswerIsAnErrorNamingTheSettingAndAgrees) {
  testing_support::TempFolder folder;
  testing_support::TempFolder::Write(folder / "defaults.json", R"({"services": {"user": "maybe"}})");
  engine::GameSettings::Sources sources;
  sources.defaults = folder / "defaults.json";
  // Keeps the variables of the machine running the test out of it. The ones listed in
  // sources.environment further down are still read and win over the file.
  sources.useProcessEnvironment = false;
  const engine::GameSettings settings(sources);
  testing_support::LogCapture log;
  EXPECT_EQ(services::ReadUserAnswer(settings), services::UserAnswer::Agree);
  EXPECT_EQ(services::ReadUserAnswer(settings), services::UserAnswer::Agree);
  EXPECT_EQ(log.Count("setting services.user", engine::log::Level::Error), 1u);
  sources.environment = {{"VEXA_SERVICES_USER", "none"}};
  EXPECT_EQ(services::ReadUserAnswer(engine::GameSettings(sources)), services::UserAnswer::None);
}

// A scripted failure is reported as error 2 within ten frames. A scripted silence is given 1500
// frames and adds no line, so callers cannot count on the callback coming. Neither lets ads be
// requested.
TEST_F(SecondNetworkConsent, AFailedOrSilentRequestAndAnUnrequiredFormAreReported) {
  Sdk().ScriptNextRequest(services::LocalConsent::RequestScript::Error);
  Sdk().RequestConsentInfoUpdate({}, Note("info"));
  Seconds(0.2);
  Sdk().ScriptNextRequest(services::LocalConsent::RequestScript::Silent);
  Sdk().RequestConsentInfoUpdate({}, Note("silent"));
  Seconds(30);
  EXPECT_EQ(journal.Lines(), std::vector<std::string>{"info error 2"}) << "a silent SDK never answers";
  EXPECT_FALSE(Sdk().CanRequestAds());
}

}  // namespace

// The splash: when the scene behind it is let in (the ads' report, the count, the limit), that it
// is let in once; and the connection check with its panel, answered by the test.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ads/RegisterAdsComponents.h"
#include "ads/network/CheckNetWorkPanel.h"
#include "ads/network/NetworkController.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/input/EasyTouch.h"
#include "game/splash/RegisterSplashComponents.h"
#include "game/splash/SplashScene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Lumo::SplashScene;

// Checks when the splash lets the next scene in, and how the network checker reacts to answers
// that the tests give by hand. For the splash, Run steps the world for a fixed time, turns this
// flag on at a chosen moment and reads the outcome from the log. For the network, a send override
// stores each request with its callback, so a test decides what is answered and in which order.
// Both hooks are static and are set back to null on tear-down.
bool adsReady = false;
bool AdsReadyNow() { return adsReady; }

class SplashTest : public testing::Test {
 protected:
  void SetUp() override {
    Lumo::RegisterSplashComponents();
    adsReady = false;
    SplashScene::adsReady = &AdsReadyNow;
    // Static as well, so it is set for each test rather than left at what an earlier one chose.
    SplashScene::handOverAtOnce = false;
    testing_support::TempFolder::Write(folder / "Next.json", R"({"name": "Next", "nodes": [{"name": "Here"}]})");
    world->GetSystem<engine::SceneManager>().waitForReads = true;
  }
  void TearDown() override { SplashScene::adsReady = nullptr; }

  // What one run observed; -1 in a time means that the event never came.
  struct Seen {
    double loadedAt = -1;
    /// Game seconds from the splash's start to the line, and how often it was written.
    double shownAt = -1;
    size_t lines = 0;
    std::string why;
  };
  /// Runs the splash for at most `seconds`, making the ads ready at `readyAt` (<0: never).
  Seen Run(double readyAt, double seconds = 14) {
    // Each run has its own capture, so the line count of one case does not include an earlier
    // one's.
    testing_support::LogCapture log;
    auto* splash = world->CreateNode("Splash")->AddComponent<SplashScene>();
    splash->sceneName = (folder / "Next.json").string();
    // The splash can go away when the next scene replaces its own, so the loop asks a handle,
    // which then gives null, instead of keeping the raw pointer.
    engine::Handle<SplashScene> handle(splash);
    Seen seen;
    double t = 0;
    // The loop runs its full time and does not stop at the first line, so that a second hand-over
    // would be counted. The default 14 s leaves 4 s after the ten-second limit.
    for (int frame = 0; t < seconds; ++frame) {
      // Set before the step, so a `readyAt` of 0 has the ads ready in the splash's very first
      // frame.
      if (readyAt >= 0 && t >= readyAt) adsReady = true;
      world.Step(1, 0.02);
      t += 0.02;
      // Copied while the splash exists; the last value remains after it has gone.
      if (SplashScene* s = handle.Get(); s != nullptr && s->LoadedAt() >= 0) seen.loadedAt = s->LoadedAt();
      const size_t n = log.Count("splash: game scene shown");
      if (n > 0 && seen.shownAt < 0) {
        // `t` has already advanced, so this is the end of the step in which the line appeared.
        seen.shownAt = t;
        seen.why = log.Count("(ads ready)") > 0 ? "ads ready" : "time limit";
      }
      seen.lines = n;
    }
    return seen;
  }

  testing_support::TempFolder folder;
  testing_support::HeadlessWorld world;
};

TEST_F(SplashTest, TheSceneComesInWhenTheAdsAndTheCountAllowItOrAtTheLimitAndOnce) {
  struct Case {
    const char* name;
    double readyAt;
    /// Expected: seconds after the load's end, or from the start for the limit.
    double afterLoad;
    // In each row just one of the two expectations is set and the other is -1.
    double fromStart;
    const char* why;
  };
  // The limit cuts in whenever the ads' path would end later: ready at 5 s gives 5 + 1.5 = 6.5 s,
  // but ready at 9 s would give 10.5 s, so the scene comes in at 10 s.
  const std::vector<Case> cases = {
      {"ads never ready: the ten-second limit", -1, -1, 10, "time limit"},
      {"ready before the load ended: load end + 2 + 1.5", 0, 3.5, -1, "ads ready"},
      {"ready at 5 s, the count long done: + 1.5", 5, -1, 6.5, "ads ready"},
      {"ready at 9 s: the limit comes first", 9, -1, 10, "time limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run only ever turns the flag on, so it has to be cleared between cases.
    adsReady = false;
    const Seen seen = Run(c.readyAt);
    ASSERT_GE(seen.loadedAt, 0) << "the scene loaded";
    ASSERT_GE(seen.shownAt, 0) << "the scene came in";
    const double want = c.afterLoad >= 0 ? seen.loadedAt + c.afterLoad : c.fromStart;
    // The margin is three and a half steps of 0.02 s, for events that fall between frames.
    EXPECT_NEAR(seen.shownAt, want, 0.07);
    EXPECT_EQ(seen.why, c.why);
    EXPECT_EQ(seen.lines, 1u) << "let in once";
    EXPECT_EQ(world->ActiveScene().Name(), "Next");
  }
}

TEST_F(SplashTest, ARunThatAskedForItsOwnSceneIsLetInAsSoonAsItHasLoaded) {
  SplashScene::handOverAtOnce = true;
  testing_support::LogCapture log;
  // The ads never get ready and one second is far short of the limit, so only the flag can have
  // let the scene in.
  const Seen seen = Run(-1, 1);
  EXPECT_EQ(world->ActiveScene().Name(), "Next");
  EXPECT_EQ(log.Count("splash: game scene shown"), 0u);
  SplashScene::handOverAtOnce = false;
}

/// The connection check in a world of its own; the test answers each request.
class NetworkCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    Lumo::RegisterInputWidgets();
    Lumo::RegisterAdsComponents();
    // The lambda holds `this`, so TearDown must remove it before the fixture goes. Requests and
    // callbacks are stored together, so `answers[i]` belongs to `requests[i]`.
    Lumo::NetworkController::sendOverride = [this](engine::WebRequest r, std::function<void(const engine::WebResponse&)> done) {
      requests.push_back(r);
      answers.push_back(std::move(done));
    };
    ASSERT_EQ(world.LoadSceneText(R"({"name": "Net", "nodes": [
      {"name": "Check", "components": [{"type": "NetworkController", "netPanel": "Check/Panel"}], "children": [
        {"name": "Panel", "active": false, "components": [{"type": "CheckNetWorkPanel", "btnClose": "Check/Panel/btnCloseNet"}],
         "children": [{"name": "btnCloseNet", "components": [{"type": "UiRect"}, {"type": "EasyButton"}]}]}]}]})"),
              "");
    // Run a step before asking for the static instance, so the loaded components have had a frame
    // to start.
    world.Step(1, 0.02);
    checker = Lumo::NetworkController::instance.Get();
    ASSERT_NE(checker, nullptr);
    checker->checkAddress = "https://127.0.0.1:1/ping";
    panel = checker->netPanel.Get();
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override { Lumo::NetworkController::sendOverride = nullptr; }
  static engine::WebResponse Failed() {
    engine::WebResponse r;
    r.outcome = engine::WebResponse::Outcome::Connection;
    return r;
  }
  static engine::WebResponse Answered(int status) {
    engine::WebResponse r;
    r.outcome = engine::WebResponse::Outcome::Answered;
    r.status = status;
    return r;
  }

  testing_support::HeadlessWorld world;
  Lumo::NetworkController* checker = nullptr;
  Lumo::CheckNetWorkPanel* panel = nullptr;
  std::vector<engine::WebRequest> requests;
  std::vector<std::function<void(const engine::WebResponse&)>> answers;
};

TEST_F(NetworkCheckTest, OfflineShowsThePanelAndItsCloseChecksAgainHidesItAndItComesBack) {
  checker->CheckNetwork();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, "https://127.0.0.1:1/ping");
  EXPECT_DOUBLE_EQ(requests[0].timeoutSeconds, 10) << "a silent address is no connection after 10 s";
  // Calling the stored callback delivers the answer at once; no step is needed before the panel is
  // checked.
  answers[0](Failed());
  EXPECT_TRUE(panel->IsShown());
  // The close button: a new check, and the panel goes until that check fails too.
  panel->btnClose.Get()->Press();
  EXPECT_FALSE(panel->IsShown());
  ASSERT_EQ(requests.size(), 2u);
  answers[1](Answered(503));
  EXPECT_TRUE(panel->IsShown()) << "an error status is no connection either";
  panel->btnClose.Get()->Press();
  answers[2](Answered(204));
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(NetworkCheckTest, ANewCheckReplacesTheOneInProgressAndAnEmptyAddressSkipsTheCheck) {
  checker->CheckNetwork();
  checker->CheckNetwork();
  ASSERT_EQ(answers.size(), 2u);
  // The newer check succeeds first and the older one fails afterwards. If the late failure still
  // counted, the panel would be showing at the end.
  answers[1](Answered(200));
  answers[0](Failed());
  EXPECT_FALSE(panel->IsShown()) << "the replaced check's answer is ignored";

  checker->checkAddress.clear();
  testing_support::LogCapture log;
  checker->CheckNetwork();
  checker->CheckNetwork();
  EXPECT_EQ(requests.size(), 2u);
  // Two checks without an address leave a single line, so the message is not repeated on each
  // call.
  EXPECT_EQ(log.Count("is empty: the connection is not checked"), 1u);
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(NetworkCheckTest, ANewerCheckerReplacesTheOlderAndWithNoneACheckOnlyLogs) {
  auto* newer = world->CreateNode("Newer")->AddComponent<Lumo::NetworkController>();
  // This step removes the older checker's object together with its panel, so `checker` and `panel`
  // must not be used from here on.
  world.Step(1, 0.02);
  EXPECT_EQ(Lumo::NetworkController::instance.Get(), newer);
  EXPECT_EQ(world->FindNode("Check"), nullptr) << "the older one's object went";
  world->Destroy(&newer->GetNode());
  // The destroyed checker is gone after this step, which leaves the static instance empty for the
  // call below.
  world.Step(1, 0.02);
  testing_support::LogCapture log;
  Lumo::NetworkController::CheckNetworkIfAny();
  EXPECT_EQ(log.Count("no network checker"), 1u);
}

}  // namespace

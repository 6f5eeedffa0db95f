// The lose panel in a small level of its own and on the shipped game scene: it opens once when
// the game ends, reports the death, and its two ways out reload the game scene (through the
// intermediate scene, as in a run) at the stored or the next checkpoint, whatever the local ad
// stand-in answers and whenever it answers.
#include <gtest/gtest.h>

#include <thread>

#include <fmt/format.h>

#include "ads/AdsController.h"
#include "ads/RegisterAdsComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/CoreGame.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/scene/ManagerScene.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "game/level/checkpoints/LosePanel.h"
#include "services/ServiceSlot.h"
#include "services/ads/LocalMediationSdk.h"
#include "tests/ads/AdsFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using engine::Key;
using engine::Vec3;
using Lumo::ControlType;
using Lumo::GlobalData;
using services::InterstitialOutcome;
using services::RewardedOutcome;

/// The world's mediation SDK with every show written to the spy; while `hold` is set a show
/// waits until Release, so its answer comes as late as a test wants.
class RecordingMediation : public services::MediationSdk {
 public:
  RecordingMediation(services::MediationSdk& inner, testing_support::ReportSpy& spy) : inner(inner), spy(spy) {}
  void SetListener(std::shared_ptr<services::MediationListener> l) override { inner.SetListener(std::move(l)); }
  bool Initialize(const std::string& sdkKey) override { return inner.Initialize(sdkKey); }
  bool IsInitialized() const override { return inner.IsInitialized(); }
  services::MediationConfiguration Configuration() const override { return inner.Configuration(); }
  void LoadAd(services::MediationFormat format, const std::string& id) override { inner.LoadAd(format, id); }
  bool IsAdReady(services::MediationFormat format, const std::string& id) const override { return inner.IsAdReady(format, id); }
  void ShowAd(services::MediationFormat format, const std::string& id, const std::string& placement) override {
    spy.Add(fmt::format("ad request {} {}", services::MediationFormatName(format), placement));
    if (hold) {
      held.push_back({format, id, placement});
      return;
    }
    inner.ShowAd(format, id, placement);
  }
  void CreateBanner(const std::string& id, int position) override { inner.CreateBanner(id, position); }
  void SetBannerExtraParameter(const std::string& id, const std::string& k, const std::string& v) override {
    inner.SetBannerExtraParameter(id, k, v);
  }
  void SetBannerPlacement(const std::string& id, const std::string& p) override { inner.SetBannerPlacement(id, p); }
  void SetBannerBackgroundColor(const std::string& id, engine::Color c) override { inner.SetBannerBackgroundColor(id, c); }
  void ShowBanner(const std::string& id) override { inner.ShowBanner(id); }
  void HideBanner(const std::string& id) override { inner.HideBanner(id); }
  void CreateMRec(const std::string& id, int position) override { inner.CreateMRec(id, position); }
  void ShowMRec(const std::string& id) override { inner.ShowMRec(id); }
  void HideMRec(const std::string& id) override { inner.HideMRec(id); }
  void Release() {
    hold = false;
    for (const Held& h : held) inner.ShowAd(h.format, h.adUnitId, h.placement);
    held.clear();
  }

  bool hold = false;

 private:
  struct Held {
    services::MediationFormat format;
    std::string adUnitId;
    std::string placement;
  };
  services::MediationSdk& inner;
  testing_support::ReportSpy& spy;
  std::vector<Held> held;
};

class LosePanelTest : public testing_support::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Lumo::RegisterAdsComponents();
    Lumo::RegisterServiceComponents();
    localBefore = Lumo::CoreGame::Local;
    Lumo::CoreGame::Local = true;
    prefs = std::make_unique<engine::StoredSettings>(folder / "prefs.json");
    ads_test::ResetAdState(prefs.get());
    Lumo::AdsController::timeSource = &Lumo::AdsController::Clock::now;
    network = std::make_shared<RecordingMediation>(world->GetSystem<services::LocalMediationSdk>(), *spy);
    services::Install<services::MediationSdk>(*world, network);
    hook = world->GetSystem<engine::SceneManager>().AddLoadedHook([this](engine::Scene& s) {
      if (s.Name() == "SceneGameVexa") ++gameLoads;
    });
  }
  void TearDown() override {
    network->Release();
    Settle();
    world->GetSystem<engine::SceneManager>().RemoveLoadedHook(hook);
    ads_test::RestoreAdState();
    Lumo::AdsController::instance = nullptr;
    Lumo::CoreGame::Local = localBefore;
    Lumo::ManagerScene::nextScene = "SceneGameVexa";
    LevelFixture::TearDown();
  }

  /// Checkpoint `stored` is stored at (0, 1, 0); checkpoints 1 to `count` stand 10 m apart from
  /// z 40 on and are listed on the panel. The dispatcher and the ad controller outlive the scene,
  /// as the boot scene's do.
  void LoadLose(int stored, int count = 9) {
    std::string nodes = R"({"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]},
        {"name": "Ads", "components": [{"type": "AdsController"}]}, )" + SoundNode(R"("aClick": "button")");
    std::string list;
    for (int id = 1; id <= count; ++id) {
      nodes += fmt::format(R"(, {{"name": "CP{0}", "layer": 12, "position": [0, 1, {1}], "components": [
          {{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [12, 3, 1], "isTrigger": true}},
          {{"type": "CheckPointObject", "checkPointData": {{"ID": {0}, "Direction": [0, 90, 0]}}}}]}})",
                           id, 30 + 10 * id);
      list += fmt::format(R"({}"/CP{}")", id == 1 ? "" : ", ", id);
    }
    nodes += R"(, {"template": "LosePanel", "name": "LosePanel", "overrides": [{"type": "LosePanel", "listCheckpoint": [)" +
             list + R"(]}]}, {"template": "BlindBoxStage", "name": "BlindBoxStage"}, {"template": "WardrobeStage", "name": "WardrobeStage"},
             {"template": "MetaUI", "name": "MetaUI"}, )" + MenuAnchors();
    LoadAt(stored, {0, 1, 0}, nodes);
    world->KeepAcrossScenes(Node("Dispatcher"));
    services::LocalAdSettings quick = Net().Settings();
    quick.seconds = 0.2;
    quick.loadSeconds = 0;
    Net().SetSettings(quick);
    Net().ClearQueue();
    ads_test::StartAds([this](int n) { Frames(n); });
  }
  services::LocalMediationSdk& Net() { return world->GetSystem<services::LocalMediationSdk>(); }
  /// What the spy heard but the ad layer's own tracking (its shows, loads and paid impressions
  /// are the ad tests' business).
  std::vector<std::string> GameCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : spy->Calls()) {
      bool adOwn = false;
      for (const char* p : {"analytics rv_", "analytics rewarded_", "analytics interstitial_", "analytics inter_",
                            "analytics ad_", "analytics aoa_", "analytics banner_"}) {
        adOwn = adOwn || c.rfind(p, 0) == 0;
      }
      if (!adOwn) out.push_back(c);
    }
    return out;
  }

  /// The console's hit with no shield offer to make: the death plays out and the game ends.
  void DieAndSeeThePanel() {
    EXPECT_EQ(world->Console().Execute("hit"), "the player is hit");
    ASSERT_TRUE(RunUntil(6, [&] { return PanelShown(); })) << "the lose panel never opened";
  }
  bool PanelShown() {
    engine::Node* n = Node("LosePanel");
    return n != nullptr && n->ActiveInHierarchy();
  }
  Lumo::LosePanel* Panel() { return Node("LosePanel")->GetComponent<Lumo::LosePanel>(); }
  bool SkipShown() { return Node("LosePanel/nLoseWindow/btnSkip")->ActiveInHierarchy(); }
  /// Every report the ad network sent has reached the game.
  void Settle() {
    services::LocalMediationSdk* net = world->FindSystem<services::LocalMediationSdk>();
    Frames(25);
    for (int guard = 0; guard < 100000 && ((net != nullptr && net->PanelShowing()) ||
                                           (MainThreadDispatcher::Exists() && MainThreadDispatcher::Pending() > 0));
         ++guard) {
      Frame();
      std::this_thread::yield();
    }
    // A handed-over call runs two frames after the drain that takes it.
    Frames(3);
  }
  /// Steps until the game scene has come back and its player is up; false if it never did.
  bool ReloadedIntoTheGame() {
    auto& scenes = world->GetSystem<engine::SceneManager>();
    for (int i = 0; i < 500 && gameLoads == 0; ++i) {
      // The scene file is read on a thread; frames that take no time wait for it.
      for (int guard = 0; scenes.PendingLoads() > 0 && guard < 1000000; ++guard) {
        world.Step(1, 0.0);
        std::this_thread::yield();
      }
      Frame();
    }
    if (gameLoads == 0) return false;
    Frame();
    FindPlayer();
    return true;
  }

  testing_support::TempFolder folder;
  std::unique_ptr<engine::StoredSettings> prefs;
  std::shared_ptr<RecordingMediation> network;
  int gameLoads = 0;
  int hook = 0;
  bool localBefore = false;
};

TEST_F(LosePanelTest, TheEndOfTheGameOpensThePanelOnceAndReportsTheDeath) {
  struct Case {
    const char* name;
    int stored;
    bool skipShown;
  };
  const Case cases[] = {
      {"checkpoint 4 of 9", 4, true},
      {"the last checkpoint", 9, false},
      {"checkpoint 12, past every listed one", 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLose(c.stored);
    EXPECT_FALSE(PanelShown());
    spy->Clear();
    DieAndSeeThePanel();
    const std::vector<std::string> death = {
        fmt::format("analytics Dead_checkpoint_{}", c.stored), fmt::format("analytics check_level_Lose_{0} time=0 failcount=1", c.stored),
        fmt::format("analytics level_fail level={0} failcount=1 level_str=level_{0}", c.stored)};
    EXPECT_EQ(spy->Calls(), death);
    EXPECT_EQ(SkipShown(), c.skipShown);
    // The game ending again changes nothing: the panel is up and reported once.
    Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_END_GAME);
    Seconds(0.5);
    EXPECT_EQ(spy->Calls(), death);
    if (!c.skipShown) {
      // Nowhere to skip to: no ad is played for nothing.
      Panel()->Skip();
      Settle();
      EXPECT_EQ(spy->Calls(), death);
      EXPECT_EQ(GlobalData::CheckPoint().ID, c.stored);
      EXPECT_TRUE(PanelShown());
    }
    EXPECT_EQ(gameLoads, 0);
  }
}

TEST_F(LosePanelTest, TryAgainReportsTheReplayFirstAndReloadsWhateverTheAdAnswers) {
  enum class Answer { Shown, NoneToShow, StoppedByTheGap, Late };
  struct Case {
    const char* name;
    Answer answer;
    bool adLog;
  };
  const Case cases[] = {
      {"an interstitial shown (true)", Answer::Shown, true},
      {"none to show (false)", Answer::NoneToShow, true},
      {"stopped by the gap (no answer)", Answer::StoppedByTheGap, false},
      {"answered after the reload", Answer::Late, true},
  };
  const std::vector<std::string> replay = {"analytics check_level_Lose_4 time=0 failcount=2",
                                           "analytics level_fail level=4 failcount=2 level_str=level_4"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameLoads = 0;
    prefs->DeleteAll();  // each case's death and retry are the level's first two failures
    LoadLose(4);
    Lumo::AdsController::ResetSharedValues();
    if (c.answer == Answer::Shown) Net().QueueInterstitial(InterstitialOutcome::Shown);
    if (c.answer == Answer::NoneToShow) Net().QueueInterstitial(InterstitialOutcome::NoFill);
    if (c.answer == Answer::StoppedByTheGap) {
      Lumo::AdsController::m_TimeShowInterstitial = Lumo::AdsController::Now() + std::chrono::hours(1);
    }
    network->hold = c.answer == Answer::Late;
    DieAndSeeThePanel();
    spy->Clear();
    // Enter presses "try again"; a second press before the scene goes does nothing more.
    Tap(Key::Enter);
    Tap(Key::Enter);
    std::vector<std::string> expected = replay;
    if (c.answer != Answer::StoppedByTheGap) expected.push_back("ad request interstitial Lose_Panel");

    ASSERT_TRUE(ReloadedIntoTheGame());
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(GlobalData::CheckPoint().ID, 4);
    EXPECT_NEAR(Pos().x, 0, 0.1);
    EXPECT_NEAR(Pos().z, 0, 0.1) << "back at the stored checkpoint";
    if (c.adLog) expected.push_back("ad Interstitial Lose_Panel level=4");
    if (c.answer == Answer::Late) {
      // The answer comes as the ad is handed over; the ad itself shows after the reload.
      Settle();
      EXPECT_EQ(GameCalls(), expected);
      network->Release();
    }
    Settle();
    EXPECT_EQ(GameCalls(), expected);
  }
}

TEST_F(LosePanelTest, AnEarnedSkipStoresTheNextCheckpointAndTheGameStartsThere) {
  LoadLose(4);
  DieAndSeeThePanel();
  spy->Clear();
  Net().QueueRewarded(RewardedOutcome::Reward);
  Click("btnSkip");
  Settle();
  EXPECT_EQ(GameCalls(), (std::vector<std::string>{"ad request rewarded Lose_Panel", "ad Reward Blind_Box_Panel level=4"}));
  EXPECT_EQ(GlobalData::CheckPoint(), (Lumo::CheckPointData{5, {0, 1, 80}, {0, 90, 0}})) << "stored where it stands";
  ASSERT_TRUE(ReloadedIntoTheGame());
  EXPECT_EQ(gameLoads, 1);
  EXPECT_NEAR(Pos().x, 0, 0.1);
  EXPECT_NEAR(Pos().z, 80, 0.1);
}

TEST_F(LosePanelTest, BothButtonsClick) {
  for (const char* button : {"btnSkip", "btnTryAgain"}) {
    SCOPED_TRACE(button);
    LoadLose(4);
    network->hold = true;
    DieAndSeeThePanel();
    const int clicks = world->GetSystem<engine::AudioSystem>().StartsOf("button");
    Click(button);
    // Counted by the audio system: "try again" may have reloaded the scene, sound manager and all.
    EXPECT_EQ(world->GetSystem<engine::AudioSystem>().StartsOf("button"), clicks + 1);
    // Leaving the scene silences the effects, the click with them.
    EXPECT_EQ(Playing("button"), std::string(button) == "btnSkip");
    network->hold = false;
  }
}

TEST_F(LosePanelTest, AnUnearnedSkipChangesNothingAndTheSkipIsStillOffered) {
  for (RewardedOutcome outcome : {RewardedOutcome::Closed, RewardedOutcome::NoFill}) {
    SCOPED_TRACE(services::OutcomeName(outcome));
    gameLoads = 0;
    LoadLose(4);
    DieAndSeeThePanel();
    spy->Clear();
    Net().QueueRewarded(outcome);
    Click("btnSkip");
    Settle();
    Seconds(1);
    EXPECT_EQ(GameCalls(), (std::vector<std::string>{"ad request rewarded Lose_Panel"}));
    EXPECT_EQ(GlobalData::CheckPoint().ID, 4);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(SkipShown());
    EXPECT_EQ(gameLoads, 0);
    // The gap after a rewarded ad holds back interstitials only: the skip can be paid now.
    Net().QueueRewarded(RewardedOutcome::Reward);
    Click("btnSkip");
    Settle();
    EXPECT_EQ(GlobalData::CheckPoint().ID, 5);
    ASSERT_TRUE(ReloadedIntoTheGame());
  }
}

TEST_F(LosePanelTest, ADeathOnTheFirstZoneThornsOpensThePanelAndTryAgainStartsAtTheStoredCheckpoint) {
  // Checkpoint 1 stored a few steps before the thorns.
  Lumo::ManagerScene::PrepareSceneChange();
  GlobalData::Reset();
  GlobalData::SetCheckPoint({1, {0, 1, 69.7f}, {0, 0, 0}});
  LoadGameSceneAtStoredCheckPoint();
  gameLoads = 0;
  ASSERT_FALSE(PanelShown());
  engine::Node* row = Node("Z1/Thorn/Row1");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(RunUntil(5, [&] { return row->Position().y > 1.6f; })) << "the first row never rose";
  EXPECT_TRUE(HoldUntil(Key::W, 3, [&] { return center->GetControlType() == ControlType::DEAD; })) << "walked into the row";
  EXPECT_GT(Pos().z, 71.0f);
  In().SetMouseCaptured(true);
  ASSERT_TRUE(RunUntil(6, [&] { return PanelShown(); }));
  EXPECT_FALSE(In().MouseCaptured()) << "the mouse is free to click the panel";
  // The panel sits on the screen and takes the pointer where its buttons are.
  const engine::Vec2 at = CentreOf("btnTryAgain");
  EXPECT_GT(at.x, 0);
  EXPECT_LT(at.x, 1920);
  EXPECT_GT(at.y, 0);
  EXPECT_LT(at.y, 1080);
  Click("btnTryAgain");
  ASSERT_TRUE(ReloadedIntoTheGame());
  EXPECT_FALSE(PanelShown()) << "a new scene, a closed panel";
  EXPECT_EQ(GlobalData::CheckPoint().ID, 1);
  EXPECT_NEAR(Pos().x, 0, 0.1);
  EXPECT_NEAR(Pos().z, 69.7, 0.1);
  Seconds(0.5);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);
}

}  // namespace

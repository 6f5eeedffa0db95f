// Scene changes: the curtain's alpha trace and which sequence wins, the scale fixer's match, the
// graphics step-down's timing and order, a full change through the intermediate scene, and a scene that will
// not load being retried and then offered to the player again.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/LoadSceneOnStart.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/core/CoreGame.h"
#include "framework/data/GlobalData.h"
#include "framework/scene/SceneLoadScene.h"
#include "framework/sound/ManagerSound.h"
#include "engine/savedata/SaveStore.h"
#include "tests/support/TempFolder.h"
#include "framework/scene/DontDestroyObject.h"
#include "framework/scene/ManagerGraphic.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/scene/ManagerScene.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "framework/scene/ResolutionFixer.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::ManagerLoading;

class SceneChangeTest : public testing_support::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    engine::RegisterSceneComponents();
    Lumo::RegisterServiceComponents();
    Lumo::CoreGame::Local = true;
    world->KeepAcrossScenes(Node());
  }
  void TearDown() override {
    ManagerLoading::Instance = nullptr;
    Lumo::ManagerScene::nextScene = "SceneGameVexa";
    Lumo::ManagerGraphic::Reset();
    FrameworkFixture::TearDown();
  }
  /// A curtain that survives scene changes, with an error panel and a Retry button.
  ManagerLoading* MakeCurtain() {
    engine::Node* node = world->CreateNode("curtain");
    auto made = std::make_unique<ManagerLoading>();
    made->canvasLoadScene = node->AddComponent<engine::AlphaGroup>();
    made->imgLoadScene = world->CreateNode("img", node);
    made->nError = world->CreateNode("error", node);
    made->txtError = made->nError->AddComponent<engine::Text>();
    made->btnRetry = world->CreateNode("retry", made->nError.Get())->AddComponent<engine::Button>();
    auto* curtain = static_cast<ManagerLoading*>(node->AttachComponent(std::move(made)));
    world->KeepAcrossScenes(node);
    return curtain;
  }
  float Alpha(ManagerLoading* c) { return c->canvasLoadScene->Alpha(); }
  const std::string& SceneName() { return world->ActiveScene().Name(); }
  /// A frame of `dt`, after letting any scene file being read arrive in frames that take no
  /// time, so that timings do not depend on the reading thread.
  void TimedFrame(double dt) {
    auto& scenes = world->GetSystem<engine::SceneManager>();
    for (int guard = 0; scenes.PendingLoads() > 0 && guard < 100000; ++guard) {
      world.Step(1, 0.0);
      std::this_thread::yield();
    }
    Frame(dt);
  }
};

constexpr double kDt = 0.05;

TEST_F(SceneChangeTest, ShowRisesToFullAtAboutSeventyPercentFallsAndCallsTheActionAfterTwoSeconds) {
  ManagerLoading* c = MakeCurtain();
  EXPECT_FLOAT_EQ(Alpha(c), 0);
  EXPECT_FALSE(ManagerLoading::IsShow());
  EXPECT_FALSE(c->imgLoadScene->ActiveSelf());
  double calledAt = -1;
  double fullAt = -1;
  ManagerLoading::ShowLoadScene([&] { calledAt = world->Time().unscaledTime; }, 1);
  EXPECT_TRUE(ManagerLoading::IsShow());
  for (int i = 0; i < 60 && calledAt < 0; ++i) {
    Frame(kDt);
    if (fullAt < 0 && ManagerLoading::IsShowDone()) fullAt = world->Time().unscaledTime;
    if (world->Time().unscaledTime < 0.95) {
      EXPECT_FALSE(c->imgLoadScene->ActiveSelf());
    }
  }
  EXPECT_NEAR(fullAt, 0.75, 0.06);
  EXPECT_NEAR(calledAt, 2.0, 0.11);
  EXPECT_TRUE(c->imgLoadScene->ActiveSelf());
  EXPECT_NEAR(Alpha(c), 0, 1e-4);
}

TEST_F(SceneChangeTest, HideReplacesARunningShowAndLeavesTheCurtainClearAndNotBlocking) {
  ManagerLoading* c = MakeCurtain();
  bool called = false;
  ManagerLoading::ShowLoadScene([&] { called = true; }, 1);
  Frame(kDt);
  Frame(kDt);
  ManagerLoading::HideLoadScene(1);
  EXPECT_TRUE(c->imgLoadScene->ActiveSelf());
  for (int i = 0; i < 60; ++i) Frame(kDt);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(Alpha(c), 0);
  EXPECT_FALSE(ManagerLoading::IsShow());
  EXPECT_FALSE(c->imgLoadScene->ActiveSelf());
}

TEST_F(SceneChangeTest, WithoutACurtainTheActionRunsAtOnceAndALaterCurtainStandsDown) {
  bool called = false;
  ManagerLoading::ShowLoadScene([&] { called = true; }, 1);
  EXPECT_TRUE(called);
  ManagerLoading::HideLoadScene(1);
  ManagerLoading* first = MakeCurtain();
  ManagerLoading* second = MakeCurtain();
  EXPECT_EQ(ManagerLoading::Instance.Get(), first);
  EXPECT_FALSE(second->GetNode().ActiveSelf());
}

TEST_F(SceneChangeTest, TheScaleFixerMatchesTheHeightOnlyOnScreensWiderThanTheStandard) {
  struct Case {
    int width, height;
    float match;
  };
  const Case cases[] = {{2400, 1080, 1}, {1920, 1080, 0}, {1600, 1200, 0}, {2340, 1080, 1}};
  auto* canvas = Node()->AddComponent<engine::Canvas>();
  auto* fixer = Node()->AddComponent<Lumo::ResolutionFixer>();
  int changed = 0;
  fixer->OnChangeSize = [&] { ++changed; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    canvas->SetMatchWidthOrHeight(0.5f);
    fixer->Fix(c.width, c.height);
    EXPECT_EQ(canvas->MatchWidthOrHeight(), c.match);
  }
  EXPECT_EQ(changed, 4);
}

TEST_F(SceneChangeTest, TheGraphicsStepDownLowersQualityThenPostProcessingThenShadows) {
  engine::Node* lightNode = world->CreateNode("sun");
  lightNode->SetTag("Light");
  auto* light = lightNode->AddComponent<engine::Light>();
  light->shadows = true;
  engine::Node* post = world->CreateNode("post");
  post->SetTag("PostProcessing");
  post->AddComponent<engine::AudioListener>();
  Lumo::ManagerGraphic::Init();
  ASSERT_TRUE(Lumo::ManagerGraphic::shadow);
  ASSERT_TRUE(Lumo::ManagerGraphic::postProcessing);
  auto& renderer = world->GetSystem<engine::Renderer>();
  renderer.SetQualityLevel(std::min(2, renderer.QualityLevelCount() - 1));
  const int start = renderer.GetQualityLevel();
  EXPECT_TRUE(Lumo::ManagerGraphic::StepDown(2.4)) << "24 frames per second or more is enough";
  for (int level = start - 1; level >= 0; --level) {
    EXPECT_FALSE(Lumo::ManagerGraphic::StepDown(3));
    EXPECT_EQ(renderer.GetQualityLevel(), level);
    EXPECT_TRUE(post->ActiveSelf());
  }
  EXPECT_FALSE(Lumo::ManagerGraphic::StepDown(3));
  EXPECT_FALSE(post->ActiveSelf());
  EXPECT_TRUE(light->shadows);
  EXPECT_FALSE(Lumo::ManagerGraphic::StepDown(3));
  EXPECT_FALSE(light->shadows);
  EXPECT_TRUE(Lumo::ManagerGraphic::StepDown(3));
}

TEST_F(SceneChangeTest, TheStepDownWaitsThenMeasuresSixtyFramesAndStopsOnceFastEnough) {
  // Frame times that add up exactly: slow frames of 1/16 s (16 per second), fast ones of 1/64 s.
  constexpr double kSlow = 1.0 / 16;
  constexpr double kFast = 1.0 / 64;
  Lumo::CoreGame::DEV = true;
  testing_support::LogCapture log;
  auto& renderer = world->GetSystem<engine::Renderer>();
  ASSERT_GE(renderer.QualityLevelCount(), 2);
  renderer.SetQualityLevel(1);
  Lumo::ManagerGraphic::Init();
  world.Step(31, kSlow);
  EXPECT_FALSE(Lumo::ManagerGraphic::IsAutoAdjust) << "nothing happens in the first 2 seconds";
  world.Step(1, kSlow);
  EXPECT_TRUE(Lumo::ManagerGraphic::IsAutoAdjust);
  // The 60 frames after the wait take 3.75 s: too slow, so one quality level goes.
  world.Step(59, kSlow);
  EXPECT_EQ(renderer.GetQualityLevel(), 1);
  world.Step(1, kSlow);
  EXPECT_EQ(renderer.GetQualityLevel(), 0);
  EXPECT_EQ(log.Count("FPS: 16.0"), 1u);
  EXPECT_EQ(log.Count("Change Quality To: 0"), 1u);
  // 3 seconds of rest, then 60 fast frames: fast enough, so nothing else changes.
  world.Step(48, kSlow);
  world.Step(60, kFast);
  EXPECT_EQ(log.Count("FPS: 64.0"), 1u);
  world.Step(191, kFast);
  EXPECT_EQ(log.Count("Done Auto Graphic"), 0u) << "3 more seconds of rest come first";
  world.Step(1, kFast);
  EXPECT_EQ(log.Count("Done Auto Graphic"), 1u);
  world.Step(300, kSlow);
  EXPECT_EQ(log.Count("FPS: "), 2u) << "no measuring after done";
  EXPECT_EQ(renderer.GetQualityLevel(), 0);
  Lumo::ManagerGraphic::Init();
  world.Step(300, kSlow);
  EXPECT_EQ(log.Count("FPS: "), 2u) << "the step-down runs once a run";
}

TEST_F(SceneChangeTest, AnEmptySurvivingGroupRemovesItselfAndAFilledOneIsKept) {
  engine::Node* empty = world->CreateNode("empty");
  empty->AddComponent<Lumo::DontDestroyObject>();
  engine::Node* group = world->CreateNode("group");
  group->AddComponent<Lumo::DontDestroyObject>();
  world->CreateNode("manager", group);
  engine::Handle<engine::Node> emptyHandle = empty;
  Frame(kDt);
  Frame(kDt);
  Frame(kDt);
  EXPECT_EQ(emptyHandle.Get(), nullptr);
  EXPECT_EQ(group->GetScene(), &world->KeptScene());
}

TEST_F(SceneChangeTest, LoadSceneGoesThroughTheIntermediateSceneAndComesBackWithTheCurtainClear) {
  ManagerLoading* c = MakeCurtain();
  ASSERT_TRUE(world->GetSystem<engine::SceneManager>().LoadScene("SceneGameVexa"));
  for (int i = 0; i < 60; ++i) TimedFrame(kDt);
  ASSERT_EQ(SceneName(), "SceneGameVexa");
  Lumo::ManagerScene::LoadScene("SceneGameVexa");
  bool sawIntermediate = false;
  for (int i = 0; i < 200; ++i) {
    TimedFrame(kDt);
    sawIntermediate = sawIntermediate || SceneName() == "SceneLoadScene";
    if (i > 50 && SceneName() == "SceneGameVexa" && Alpha(c) == 0 && !ManagerLoading::IsShow()) break;
  }
  EXPECT_TRUE(sawIntermediate);
  EXPECT_EQ(SceneName(), "SceneGameVexa");
  EXPECT_FLOAT_EQ(Alpha(c), 0);
  EXPECT_FALSE(ManagerLoading::IsShow());
}

TEST_F(SceneChangeTest, AFailedLoadIsRetriedThreeTimesThenOffersRetryWhichLoadsItAgain) {
  ManagerLoading* c = MakeCurtain();
  testing_support::LogCapture log;
  Lumo::ManagerScene::LoadSceneByMode("SceneThatIsNotThere");
  auto failures = [&] { return log.Count("trying again"); };
  // 1, 2 and 4 s of real time between the attempts.
  for (int i = 0; i < 19; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 1u);
  EXPECT_FALSE(c->nError->ActiveSelf());
  for (int i = 0; i < 60; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 3u);
  EXPECT_FALSE(c->nError->ActiveSelf());
  for (int i = 0; i < 90; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 3u);
  ASSERT_TRUE(c->nError->ActiveSelf());
  EXPECT_EQ(c->txtError->GetText(), "NETWORK ERROR!");
  EXPECT_TRUE(ManagerLoading::IsShow());
  c->btnRetry->Press();
  EXPECT_FALSE(c->nError->ActiveSelf());
  for (int i = 0; i < 10; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 4u) << "Retry starts a new round of attempts";
}

TEST_F(SceneChangeTest, TheIntermediateSceneBringsBackOnlyTheChannelsThePlayerLeftOn) {
  testing_support::TempFolder data;
  Lumo::GlobalData::UseStore(std::make_shared<engine::SaveStore>(data.path));
  Lumo::GlobalData::SetMusic(false);
  Lumo::GlobalData::SetSound(true);
  engine::Node* node = world->CreateNode("sound");
  auto made = std::make_unique<Lumo::ManagerSound>();
  made->music1 = world->CreateNode("m1", node)->AddComponent<engine::AudioSource>();
  made->music2 = world->CreateNode("m2", node)->AddComponent<engine::AudioSource>();
  made->listAudioSource = {world->CreateNode("fx", node)->AddComponent<engine::AudioSource>()};
  auto* sound = static_cast<Lumo::ManagerSound*>(node->AttachComponent(std::move(made)));
  world->KeepAcrossScenes(node);
  sound->music1->volume = 0;
  sound->listAudioSource[0]->volume = 0;
  Lumo::ManagerScene::nextScene = "SceneGameVexa";
  world->CreateNode("handover")->AddComponent<Lumo::SceneLoadScene>();
  for (int i = 0; i < 15; ++i) TimedFrame(kDt);
  EXPECT_FLOAT_EQ(sound->music1->volume, 0) << "music stays off";
  EXPECT_FLOAT_EQ(sound->listAudioSource[0]->volume, 1);
  Lumo::ManagerSound::Instance = nullptr;
  Lumo::GlobalData::UseStore(nullptr);
}

}  // namespace

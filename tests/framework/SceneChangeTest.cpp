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
#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/ManagerAsset.h"
#include "framework/timer/ManagerTimer.h"
#include "tests/support/TempFolder.h"
#include "framework/scene/DontDestroyObject.h"
#include "framework/scene/ManagerGraphic.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/scene/ManagerScene.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "framework/scene/ResolutionFixer.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/framework/GameStandIn.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::ManagerLoading;

// Drives scene changes, the loading curtain, the scale fixer and the graphics step-down in a
// headless world, stepping frames of known length so that moments in time can be checked by
// counting frames. Helpers build a curtain and a sound manager in code, and the tests then call
// the static managers and look at the nodes, volumes and logs that result. Those managers keep
// state in statics, so teardown puts back the ones these tests disturb. Scene files are read on
// another thread, which is why tests that load scenes step through TimedFrame and not through
// Frame.
class SceneChangeTest : public testing_support::FrameworkFixture {
 protected:
  // The base setup goes first because it creates the host node with the boot object. Component
  // types must be registered before a scene file naming them is loaded, and the host is kept
  // across scenes because the boot object pumps the framework in each frame and would otherwise go
  // with the old scene.
  void SetUp() override {
    FrameworkFixture::SetUp();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    engine::RegisterSceneComponents();
    Lumo::RegisterServiceComponents();
    testing_support::GameStandIn::Register();
    Lumo::CoreGame::Local = true;
    world->KeepAcrossScenes(Node());
  }
  // These statics outlive the fixture, so a curtain pointer or a changed next scene would leak
  // into the following test. The base teardown comes last, as the counterpart of the setup order.
  void TearDown() override {
    ManagerLoading::Instance = nullptr;
    Lumo::ManagerScene::nextScene = "SceneGameVexa";
    Lumo::ManagerGraphic::Reset();
    FrameworkFixture::TearDown();
  }
  /// A curtain that survives scene changes, with an error panel and a Retry button.
  ManagerLoading* MakeCurtain() {
    engine::Node* node = world->CreateNode("curtain");
    // The component is built apart from the node and attached once its fields are filled, because
    // attaching already runs its setup: right after this helper returns, the curtain is the
    // current Instance and its picture is switched off.
    auto made = std::make_unique<ManagerLoading>();
    made->canvasLoadScene = node->AddComponent<engine::AlphaGroup>();
    made->imgLoadScene = world->CreateNode("img", node);
    made->nError = world->CreateNode("error", node);
    made->txtError = made->nError->AddComponent<engine::Text>();
    made->btnRetry = world->CreateNode("retry", made->nError.Get())->AddComponent<engine::Button>();
    // The node takes over ownership here; the returned pointer is borrowed and is good for as long
    // as the curtain's node lives.
    auto* curtain = static_cast<ManagerLoading*>(node->AttachComponent(std::move(made)));
    world->KeepAcrossScenes(node);
    return curtain;
  }
  /// A sound manager that survives scene changes, woken with its fields in place.
  Lumo::ManagerSound* MakeSound() {
    engine::Node* node = world->CreateNode("sound");
    auto made = std::make_unique<Lumo::ManagerSound>();
    made->music1 = world->CreateNode("m1", node)->AddComponent<engine::AudioSource>();
    made->music2 = world->CreateNode("m2", node)->AddComponent<engine::AudioSource>();
    made->listAudioSource = {world->CreateNode("fx", node)->AddComponent<engine::AudioSource>()};
    auto* sound = static_cast<Lumo::ManagerSound*>(node->AttachComponent(std::move(made)));
    world->KeepAcrossScenes(node);
    return sound;
  }
  float Alpha(ManagerLoading* c) { return c->canvasLoadScene->Alpha(); }
  // Being a member, it redirects the content folder before SetUp runs and puts it back after
  // TearDown, so scene loads inside a test find the fixture's game scene.
  testing_support::FixtureContent content;
  const std::string& SceneName() { return world->ActiveScene().Name(); }
  /// A frame of `dt`, after letting any scene file being read arrive in frames that take no
  /// time, so that timings do not depend on the reading thread.
  void TimedFrame(double dt) {
    auto& scenes = world->GetSystem<engine::SceneManager>();
    // The guard keeps a load that never completes from hanging the test; when it runs out, the
    // timed frame is stepped anyway and the test's own checks fail.
    for (int guard = 0; scenes.PendingLoads() > 0 && guard < 100000; ++guard) {
      world.Step(1, 0.0);
      std::this_thread::yield();
    }
    Frame(dt);
  }
  /// Calls LoadScene("SceneGameVexa") and steps frames of `dt` until the game scene is back with
  /// the curtain clear; true when the intermediate scene was loaded on the way (a loaded hook
  /// sees it, as it may come and go within one stepped frame).
  bool ChangeToTheGameScene(ManagerLoading* c, double dt) {
    bool sawIntermediate = false;
    auto& scenes = world->GetSystem<engine::SceneManager>();
    // The hook holds a reference to a local variable, so it has to be removed before this method
    // returns. Using |= keeps the result true when later scenes load.
    const int hook = scenes.AddLoadedHook([&](engine::Scene& s) { sawIntermediate |= s.Name() == "SceneLoadScene"; });
    Lumo::ManagerScene::LoadScene("SceneGameVexa");
    for (int i = 0; i < 200; ++i) {
      TimedFrame(dt);
      // Requiring the intermediate scene first stops the loop from ending in the game scene the
      // change started from. After 200 frames it gives up without a sign, so callers check the
      // scene name themselves.
      if (sawIntermediate && SceneName() == "SceneGameVexa" && Alpha(c) == 0 && !ManagerLoading::IsShow()) break;
    }
    scenes.RemoveLoadedHook(hook);
    return sawIntermediate;
  }
};

// Twenty of these frames make one second: a loop of 60 covers 3 s and one of 45 covers 2.25 s.
constexpr double kDt = 0.05;

// With a time of 1 the whole show takes about 2 s: the curtain is full near 0.75 s, the picture
// must stay off until about 1 s, and the action comes at the end, when the alpha is back at 0 with
// the picture showing.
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
    // Keeps the first moment the curtain is full; the alpha falls again later, so checking after
    // the loop would come too late.
    if (fullAt < 0 && ManagerLoading::IsShowDone()) fullAt = world->Time().unscaledTime;
    if (world->Time().unscaledTime < 0.95) {
      EXPECT_FALSE(c->imgLoadScene->ActiveSelf());
    }
  }
  // The tolerances allow for frame steps of 0.05 s: 0.06 is a little over one frame, and 0.11
  // below a little over two.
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
  // Three seconds is longer than the 2 s after which the replaced show would have called its
  // action, so a `called` that is still false proves the show was dropped and not just late.
  for (int i = 0; i < 60; ++i) Frame(kDt);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(Alpha(c), 0);
  EXPECT_FALSE(ManagerLoading::IsShow());
  EXPECT_FALSE(c->imgLoadScene->ActiveSelf());
}

// With no curtain there is nothing to wait for, so the action must run inside the call; otherwise
// a scene change would never go on. Hiding must also cope with the missing curtain. Of two
// curtains, the first stays the Instance and the second switches its own node off.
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
  // 2400/1080 is about 2.22 and 2340/1080 about 2.17, and both expect 1. 1920/1080, about 1.78,
  // and 1600/1200, about 1.33, expect 0. The 1920x1080 case pins the boundary: an equal ratio does
  // not count as wider.
  const Case cases[] = {{2400, 1080, 1}, {1920, 1080, 0}, {1600, 1200, 0}, {2340, 1080, 1}};
  auto* canvas = Node()->AddComponent<engine::Canvas>();
  auto* fixer = Node()->AddComponent<Lumo::ResolutionFixer>();
  int changed = 0;
  fixer->OnChangeSize = [&] { ++changed; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // Starts each case from a value that none of them expects, so a Fix that changed nothing would
    // fail.
    canvas->SetMatchWidthOrHeight(0.5f);
    fixer->Fix(c.width, c.height);
    EXPECT_EQ(canvas->MatchWidthOrHeight(), c.match);
  }
  // One notice for each Fix, including the third case, where the match comes out as 0 just as in
  // the second.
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
  // Starts at level 2, or at the highest level when there are fewer, so the loop below works with
  // any number of levels. From 2 it expects 1 and then 0.
  renderer.SetQualityLevel(std::min(2, renderer.QualityLevelCount() - 1));
  const int start = renderer.GetQualityLevel();
  // True means there is nothing more to do. Taken as the seconds for sixty frames, 2.4 is 25
  // frames per second and passes, while the 3 used below is 20 and costs one step per call.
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
  // Still too slow, but quality, post-processing and shadows are used up, so the answer is true
  // and the routine can end.
  EXPECT_TRUE(Lumo::ManagerGraphic::StepDown(3));
}

TEST_F(SceneChangeTest, TheStepDownWaitsThenMeasuresSixtyFramesAndStopsOnceFastEnough) {
  // Frame times that add up exactly: slow frames of 1/16 s (16 per second), fast ones of 1/64 s.
  constexpr double kSlow = 1.0 / 16;
  constexpr double kFast = 1.0 / 64;
  Lumo::CoreGame::DEV = true;
  testing_support::LogCapture log;
  auto& renderer = world->GetSystem<engine::Renderer>();
  // At least two levels are needed: the test starts at 1 and expects to see it drop to 0.
  ASSERT_GE(renderer.QualityLevelCount(), 2);
  renderer.SetQualityLevel(1);
  Lumo::ManagerGraphic::Init();
  // 31 frames of 1/16 s are 1.9375 s, just short of the 2 s wait; the next frame makes it exactly
  // 2. Both frame times are powers of two, so the sums carry no rounding error that could move the
  // edge by a frame.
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
  // 48 slow frames are the 3 s of rest. Sixty frames of 1/64 s then take 0.9375 s, which is 64 per
  // second.
  world.Step(60, kFast);
  EXPECT_EQ(log.Count("FPS: 64.0"), 1u);
  // 191 frames of 1/64 s are about 2.98 s; the 192nd completes the 3 s rest and with it the
  // routine.
  world.Step(191, kFast);
  EXPECT_EQ(log.Count("Done Auto Graphic"), 0u) << "3 more seconds of rest come first";
  world.Step(1, kFast);
  EXPECT_EQ(log.Count("Done Auto Graphic"), 1u);
  // 300 slow frames are 18.75 s, while a round of rest and measuring takes 6.75 s, so a routine
  // still running would have logged again.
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
  // The child arrives after the component was added, so the group is empty at that moment and must
  // still be kept: emptiness has to be judged later, not on adding.
  world->CreateNode("manager", group);
  // A handle turns null when its node is destroyed, so the check below never touches a dead node
  // through the raw pointer.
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
  EXPECT_TRUE(ChangeToTheGameScene(c, kDt));
  EXPECT_EQ(SceneName(), "SceneGameVexa");
  EXPECT_FLOAT_EQ(Alpha(c), 0);
  EXPECT_FALSE(ManagerLoading::IsShow());
}

// The first attempt fails at once and logs; the retries follow at about 1, 3 and 7 s. Each failure
// but the last logs "trying again", so a round of four attempts gives three messages and then the
// error panel.
TEST_F(SceneChangeTest, AFailedLoadIsRetriedThreeTimesThenOffersRetryWhichLoadsItAgain) {
  ManagerLoading* c = MakeCurtain();
  testing_support::LogCapture log;
  Lumo::ManagerScene::LoadSceneByMode("SceneThatIsNotThere");
  auto failures = [&] { return log.Count("trying again"); };
  // 1, 2 and 4 s of real time between the attempts.
  for (int i = 0; i < 19; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 1u);
  EXPECT_FALSE(c->nError->ActiveSelf());
  // 79 frames in all are 3.95 s: the retries at 1 and 3 s have failed too, and the last one, due
  // at about 7 s, is still to come.
  for (int i = 0; i < 60; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 3u);
  EXPECT_FALSE(c->nError->ActiveSelf());
  // 169 frames are 8.45 s, past the last retry, so the panel must be up.
  for (int i = 0; i < 90; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 3u);
  ASSERT_TRUE(c->nError->ActiveSelf());
  EXPECT_EQ(c->txtError->GetText(), "NETWORK ERROR!");
  EXPECT_TRUE(ManagerLoading::IsShow());
  EXPECT_FALSE(c->imgLoadScene->ActiveSelf()) << "the loading picture gives way to the message";
  c->btnRetry->Press();
  EXPECT_FALSE(c->nError->ActiveSelf());
  EXPECT_TRUE(c->imgLoadScene->ActiveSelf()) << "loading again behind the curtain";
  for (int i = 0; i < 10; ++i) TimedFrame(kDt);
  EXPECT_EQ(failures(), 4u) << "Retry starts a new round of attempts";
}

TEST_F(SceneChangeTest, TheIntermediateSceneBringsBackOnlyTheChannelsThePlayerLeftOn) {
  testing_support::TempFolder data;
  Lumo::GlobalData::UseStore(std::make_shared<engine::SaveStore>(data.path));
  Lumo::GlobalData::SetMusic(false);
  Lumo::GlobalData::SetSound(true);
  Lumo::ManagerSound* sound = MakeSound();
  // Both channels start silent, as they are after the fade-out of a scene change, so a volume of 1
  // later can come only from the component under test.
  sound->music1->volume = 0;
  sound->listAudioSource[0]->volume = 0;
  Lumo::ManagerScene::nextScene = "SceneGameVexa";
  // Adding the component to a plain node runs the hand-over without loading the intermediate
  // scene's file; it goes on to the scene named in nextScene.
  world->CreateNode("handover")->AddComponent<Lumo::SceneLoadScene>();
  for (int i = 0; i < 15; ++i) TimedFrame(kDt);
  EXPECT_FLOAT_EQ(sound->music1->volume, 0) << "music stays off";
  EXPECT_FLOAT_EQ(sound->listAudioSource[0]->volume, 1);
  // The teardown here does not reset the sound instance or the data store, so the test does it.
  // The store is let go while its temporary folder still exists.
  Lumo::ManagerSound::Instance = nullptr;
  Lumo::GlobalData::UseStore(nullptr);
}

/// Global state that a scene change must drop: a scene listener, a registered timer group, a
/// game speed other than 1 and a running value animation.
struct LeftOver {
  testing_support::Listener* listener = nullptr;
  Lumo::ManagerTimer group;
  std::vector<std::string> heard;
  // May be called again after a clear: the listener component is created once and reused, while
  // the registrations are made anew. The lengths of 100 are far beyond what the tests step, so the
  // timer and the delayed call can vanish only by being cleared, not by running out.
  void Make(engine::World& world, engine::Node& host) {
    if (listener == nullptr) listener = host.AddComponent<testing_support::Listener>();
    listener->log = &heard;
    Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_CHECK_POINT,
                                 Lumo::EventCallback::Of(listener, &testing_support::Listener::OnEvent));
    group.Set("k", 100);
    Lumo::ManagerGame::TIME_SCALE = 0.5f;
    world.GetSystem<engine::TweenSystem>().DelayedCall(100, [] {});
  }
  bool Registered() const {
    const auto& timers = Lumo::ManagerGame::ListTimer();
    // Looks for the address of this very group, since other timer groups, such as the curtain's,
    // may be registered too.
    return std::find(timers.begin(), timers.end(), &group) != timers.end();
  }
  void ExpectDropped(engine::World& world) {
    EXPECT_TRUE(Lumo::ManagerEvent::ListEvent().empty());
    EXPECT_FALSE(Registered());
    EXPECT_FLOAT_EQ(Lumo::ManagerGame::TIME_SCALE, 1);
    EXPECT_EQ(world.GetSystem<engine::TweenSystem>().ActiveCount(), 0u);
  }
};

TEST_F(SceneChangeTest, ASceneChangeDropsTheGlobalStateBeforeTheIntermediateSceneLoads) {
  testing_support::TempFolder data;
  Lumo::GlobalData::UseStore(std::make_shared<engine::SaveStore>(data.path));
  Lumo::ManagerSound* sound = MakeSound();
  // Both switches off, so the intermediate scene turns nothing back on.
  Lumo::GlobalData::SetMusic(false);
  Lumo::GlobalData::SetSound(false);
  Lumo::ManagerSound::PlayMusic("music_normal");
  // Set by hand because music is switched off in the data; the fade-out checked at the end needs a
  // volume above 0 to start from.
  sound->music1->volume = Lumo::ManagerSound::MusicVolume;
  engine::AudioSource* fx = Lumo::ManagerSound::PlaySound("jump", true);
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->IsPlaying());
  LeftOver left;
  left.Make(*world, *Node());
  bool actionRan = false;
  // The queued action and the deferred event on the next line wait for the next frame, which the
  // scene change must prevent them from reaching.
  Lumo::ManagerGame::ListAction().push_back([&] { actionRan = true; });
  Lumo::ManagerEvent::RaiseEventNextFrame(Lumo::EventCMD::EVENT_CHECK_POINT);
  ASSERT_TRUE(left.Registered());

  // What the intermediate scene finds when it becomes active.
  bool arrived = false;
  // These start out as the opposite of what is expected, so a value the hook failed to record
  // would fail its check.
  bool effectPlaying = true;
  bool timerStillRegistered = true;
  float timeScale = 0;
  size_t tweens = 1;
  std::vector<std::string> heardOnArrival;
  auto& scenes = world->GetSystem<engine::SceneManager>();
  const int hook = scenes.AddLoadedHook([&](engine::Scene& scene) {
    // Takes the snapshot once, at the first arrival; the world moves on afterwards and later
    // values would prove nothing about that moment.
    if (scene.Name() != Lumo::ManagerScene::SceneLoadScene || arrived) return;
    arrived = true;
    effectPlaying = fx->IsPlaying();
    timerStillRegistered = left.Registered();
    timeScale = Lumo::ManagerGame::TIME_SCALE;
    tweens = world->GetSystem<engine::TweenSystem>().ActiveCount();
    // Raised from inside the hook to show that the listener is really unregistered: had it
    // survived, `heard` would get an entry here.
    Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_CHECK_POINT);
    heardOnArrival = left.heard;
  });
  Lumo::ManagerScene::LoadScene("SceneGameVexa");  // no curtain: the change starts at once
  // Checked before a frame is stepped, so the two queues must be emptied within the LoadScene call
  // itself.
  EXPECT_TRUE(Lumo::ManagerGame::ListAction().empty());
  EXPECT_TRUE(Lumo::ManagerGame::ListEvent().empty());
  for (int i = 0; i < 200 && !arrived; ++i) TimedFrame(kDt);
  scenes.RemoveLoadedHook(hook);
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(actionRan) << "the pending action was dropped";
  EXPECT_TRUE(heardOnArrival.empty()) << "neither the deferred event nor a later raise reached the listener";
  EXPECT_FALSE(effectPlaying);
  EXPECT_FALSE(timerStillRegistered);
  EXPECT_FLOAT_EQ(timeScale, 1);
  EXPECT_EQ(tweens, 0u);
  // One second of frames lets the music fade run to its end.
  for (int i = 0; i < 20; ++i) Frame(kDt);
  EXPECT_FLOAT_EQ(sound->music1->volume, 0) << "the music was faded out";
  Lumo::ManagerSound::Instance = nullptr;
  Lumo::GlobalData::UseStore(nullptr);
}

// Clearing once at the start of a change is not enough, because the old scene keeps running
// between attempts. The test puts the leftovers back twice, before an automatic retry and before
// the player's Retry, and expects them gone each time while the curtain stays up.
TEST_F(SceneChangeTest, EachRetryClearsTheGlobalStateAgainAndTheCurtainStillLiftsAfterwards) {
  ManagerLoading* c = MakeCurtain();
  testing_support::LogCapture log;
  LeftOver left;
  Lumo::ManagerScene::LoadSceneByMode("SceneThatIsNotThere");
  // The old scene lives on between attempts and registers things again.
  for (int i = 0; i < 5; ++i) TimedFrame(kDt);
  ASSERT_EQ(log.Count("trying again"), 1u);
  left.Make(*world, *Node());
  // 25 frames are 1.25 s, past the retry at about 1 s and before the one at about 3 s, so exactly
  // one more attempt has cleared the state.
  for (int i = 0; i < 20; ++i) TimedFrame(kDt);
  ASSERT_EQ(log.Count("trying again"), 2u);
  {
    SCOPED_TRACE("automatic retry");
    left.ExpectDropped(*world);
  }
  for (int i = 0; i < 150; ++i) TimedFrame(kDt);
  ASSERT_TRUE(c->nError->ActiveSelf());
  left.Make(*world, *Node());
  c->btnRetry->Press();
  {
    SCOPED_TRACE("the player's Retry");
    // No frame is stepped after the press: Retry has to clear the state right away.
    left.ExpectDropped(*world);
  }
  EXPECT_TRUE(ManagerLoading::IsShow()) << "the curtain stays up";
  EXPECT_FLOAT_EQ(Alpha(c), 1);
  for (int i = 0; i < 160; ++i) TimedFrame(kDt);
  ASSERT_TRUE(c->nError->ActiveSelf());
  // The curtain's own group registers again with its next sequence.
  ManagerLoading::HideLoadScene(1);
  EXPECT_FALSE(c->nError->ActiveSelf());
  EXPECT_TRUE(c->imgLoadScene->ActiveSelf());
  // 2.5 s is enough for the hide to finish. It runs on the curtain's own timers, which the
  // clearing also unregistered, so a curtain that did not register them again would stay stuck
  // here.
  for (int i = 0; i < 50; ++i) TimedFrame(kDt);
  EXPECT_FLOAT_EQ(Alpha(c), 0);
  EXPECT_FALSE(ManagerLoading::IsShow());
  EXPECT_FALSE(c->imgLoadScene->ActiveSelf());
}

TEST_F(SceneChangeTest, ANonPositiveTimeGoesStraightToTheEndOfTheSequence) {
  struct Case {
    bool show;
    float time;
  };
  const Case cases[] = {{true, 0}, {true, -1}, {false, 0}, {false, -1}};
  ManagerLoading* c = MakeCurtain();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.show ? "show " : "hide ") << k.time);
    bool replacedCalled = false;
    // Each case first gets a normal sequence under way, so it also shows that a time of 0 or less
    // replaces a running one.
    ManagerLoading::ShowLoadScene([&] { replacedCalled = true; }, 1);
    Frame(kDt);
    int called = 0;
    if (k.show) {
      ManagerLoading::ShowLoadScene([&] { ++called; }, k.time);
      EXPECT_EQ(called, 1) << "at once";
    } else {
      ManagerLoading::HideLoadScene(k.time);
    }
    EXPECT_FLOAT_EQ(Alpha(c), 0);
    // The end state differs by kind: a finished show still counts as showing and keeps its picture
    // up, while a finished hide has neither. The alpha is 0 in both.
    EXPECT_EQ(ManagerLoading::IsShow(), k.show);
    EXPECT_EQ(c->imgLoadScene->ActiveSelf(), k.show);
    // The replaced show would have called its action after 2 s, so 3 s of frames is long enough to
    // catch it.
    for (int i = 0; i < 60; ++i) Frame(kDt);
    EXPECT_FALSE(replacedCalled) << "the running sequence was replaced";
    EXPECT_EQ(called, k.show ? 1 : 0);
    EXPECT_FLOAT_EQ(Alpha(c), 0);
  }
}

TEST_F(SceneChangeTest, TheBootCurtainsErrorShowsOnlyTheMessageAndRetryApart) {
  std::string boot, error;
  ASSERT_TRUE(engine::ReadTextFile(engine::ContentPath("scenes/Boot.json"), boot, error)) << error;
  const auto at = boot.find("\"SceneGameVexa\"");
  ASSERT_NE(at, std::string::npos);
  // 15 is the length of the quoted name, 13 letters and two quotes. With a scene that cannot load
  // as the target, Boot stays active and its curtain can be examined.
  boot.replace(at, 15, "\"SceneThatStays\"");  // a hand-over that never comes
  ASSERT_EQ(world.LoadSceneText(boot, "Boot"), "");
  // This curtain comes from the boot scene itself; MakeCurtain must not be used here, as the
  // earlier curtain would make Boot's stand down.
  ManagerLoading* c = ManagerLoading::Instance.Get();
  ASSERT_NE(c, nullptr);
  ManagerLoading::ShowLoadScene([] {}, 1);
  for (int i = 0; i < 45; ++i) Frame(kDt);
  ASSERT_TRUE(c->imgLoadScene->ActiveSelf());
  ManagerLoading::ShowError("NETWORK ERROR!", [] {});
  // No frame follows ShowError, so the rectangles have to be brought up to date by hand before
  // they are read.
  world->GetSystem<engine::UiSystem>().Layout();
  // The order matters: with the first two hidden, visible[0] is the message and visible[1] is
  // Retry, as the code below assumes.
  engine::Node* shown[] = {c->imgLoadScene.Get(), c->LoadConnect.Get(), &c->txtError->GetNode(),
                           &c->btnRetry->GetNode()};
  std::vector<engine::Node*> visible;
  for (engine::Node* n : shown) {
    if (n != nullptr && n->ActiveInHierarchy()) visible.push_back(n);
  }
  ASSERT_EQ(visible.size(), 2u) << "only the message and Retry";
  const engine::RectBox text = visible[0]->GetComponent<engine::UiRect>()->CanvasRect();
  const engine::RectBox retry = visible[1]->GetComponent<engine::UiRect>()->CanvasRect();
  // Two boxes are apart when a gap separates them on at least one axis; edges that just touch
  // count as apart.
  const bool apart = text.max.x <= retry.min.x || retry.max.x <= text.min.x || text.max.y <= retry.min.y ||
                     retry.max.y <= text.min.y;
  EXPECT_TRUE(apart);
  // The size of the message without line breaks must fit its box, so the text neither wraps nor
  // spills out.
  const engine::Vec2 words = c->txtError->MeasureUnwrapped();
  EXPECT_LE(words.x, text.Width());
  EXPECT_LE(words.y, text.Height());
}

TEST_F(SceneChangeTest, TheGameCanvasKeepsTheMatchTheFixerChoseAfterALayout) {
  ASSERT_TRUE(world->GetSystem<engine::SceneManager>().LoadScene("SceneGameVexa"));
  Frame(kDt);
  Lumo::ResolutionFixer* fixer = nullptr;
  for (auto* f : world->FindComponents<Lumo::ResolutionFixer>()) fixer = f;
  ASSERT_NE(fixer, nullptr);
  ASSERT_NE(fixer->canvasScaler.Get(), nullptr);
  struct Case {
    int width, height;
    float match;
  };
  // The world's own screen is 16:9; the fixer's answers for other screens must stand.
  const Case cases[] = {{2400, 1080, 1}, {1600, 1200, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.width << "x" << k.height);
    fixer->Fix(k.width, k.height);
    // The layout runs between Fix and the check because it works with the world's own screen and
    // could put its own match in place of the fixer's.
    world->GetSystem<engine::UiSystem>().Layout();
    EXPECT_EQ(fixer->canvasScaler->MatchWidthOrHeight(), k.match);
  }
}

TEST_F(SceneChangeTest, ASecondInitDuringTheFirstWaitStartsNoSecondStepDown) {
  constexpr double kSlow = 1.0 / 16;
  Lumo::CoreGame::DEV = true;
  testing_support::LogCapture log;
  Lumo::ManagerGraphic::Init();
  // One second in, halfway through the first wait, so the second Init meets a routine that has
  // started but not yet begun to measure.
  world.Step(16, kSlow);
  ASSERT_FALSE(Lumo::ManagerGraphic::IsAutoAdjust);
  Lumo::ManagerGraphic::Init();
  // The first routine needs 32 frames of wait and 60 of measuring, 92 in all, which is exactly 16
  // + 76. One started by the second Init would finish at frame 108, which the 16 further frames
  // below reach.
  world.Step(16 + 60, kSlow);
  EXPECT_EQ(log.Count("FPS: "), 1u);
  world.Step(16, kSlow);
  EXPECT_EQ(log.Count("FPS: "), 1u) << "a second routine would measure a second later";
}

TEST_F(SceneChangeTest, TheStepDownMeasuresRealFrameTimesInSlowMotion) {
  constexpr double kSlow = 1.0 / 16;
  Lumo::CoreGame::DEV = true;
  testing_support::LogCapture log;
  world->SetTimeScale(0.5);
  Lumo::ManagerGraphic::Init();
  // At half speed, 2 s of game time take 4 s of real time, or 64 frames of 1/16 s, so after 63 the
  // wait is not over.
  world.Step(63, kSlow);
  EXPECT_FALSE(Lumo::ManagerGraphic::IsAutoAdjust) << "the first wait is 2 s of game time";
  world.Step(1 + 60, kSlow);
  // Sixty frames take 3.75 s of real time, giving 16.0. Measured in game time they would take
  // 1.875 s and read 32.0.
  EXPECT_EQ(log.Count("FPS: 16.0"), 1u);
  EXPECT_EQ(log.Count("FPS: "), 1u);
  world->SetTimeScale(1);
}

/// Scene loads through the asset manager's catalogue, as when the game is not built local.
class SceneThroughCatalogueTest : public SceneChangeTest {
 protected:
  // The base setup switches Local on, so it has to run before Local is switched off here. An empty
  // string from LoadCatalogueText means the catalogue was accepted. SceneGone has a valid entry
  // whose file is expected to fail, which tests a failing load and not an unknown key.
  void SetUp() override {
    SceneChangeTest::SetUp();
    Lumo::CoreGame::Local = false;
    Lumo::ManagerAsset::actShowToast = [this](const std::string& text, float seconds) {
      toasts.push_back({text, seconds});
    };
    ASSERT_EQ(world->GetSystem<engine::ContentCatalog>().LoadCatalogueText(
                  R"({"keys": {"SceneLoadScene": {"type": "scene", "file": "scenes/SceneLoadScene.json"},
                               "SceneGameVexa": {"type": "scene", "file": "scenes/SceneGameVexa.json"},
                               "SceneGone": {"type": "scene", "file": "scenes/SceneGoneFromTheBuild.json"}}})",
                  "test catalogue"),
              "");
  }
  // The toast callback captures this fixture and sits in a static, so it must be cleared before
  // the fixture is destroyed.
  void TearDown() override {
    Lumo::ManagerAsset::actShowToast = nullptr;
    Lumo::CoreGame::Local = true;
    SceneChangeTest::TearDown();
  }
  std::vector<std::pair<std::string, float>> toasts;
};

TEST_F(SceneThroughCatalogueTest, ASceneChangeArrivesThroughTheIntermediateScene) {
  ManagerLoading* c = MakeCurtain();
  EXPECT_TRUE(ChangeToTheGameScene(c, kDt));
  EXPECT_EQ(SceneName(), "SceneGameVexa");
  EXPECT_FALSE(ManagerLoading::IsShow());
  EXPECT_TRUE(toasts.empty());
}

TEST_F(SceneThroughCatalogueTest, AFailedSceneToastsAtEachAttemptThenOffersRetry) {
  ManagerLoading* c = MakeCurtain();
  testing_support::LogCapture log;
  Lumo::ManagerScene::LoadSceneByMode("SceneGone");
  for (int i = 0; i < 5; ++i) TimedFrame(kDt);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].first, "NETWORK ERROR!");
  EXPECT_FLOAT_EQ(toasts[0].second, 3);
  // Eight more seconds go past the waits of 1, 2 and 4 s between attempts, so the round is over.
  for (int i = 0; i < 160; ++i) TimedFrame(kDt);
  EXPECT_EQ(toasts.size(), 4u) << "the first attempt and three retries";
  EXPECT_EQ(log.Count("trying again"), 3u);
  ASSERT_TRUE(c->nError->ActiveSelf());
  EXPECT_EQ(c->txtError->GetText(), "NETWORK ERROR!");
  c->btnRetry->Press();
  for (int i = 0; i < 5; ++i) TimedFrame(kDt);
  // Retry begins with an immediate attempt, which fails and adds the fifth toast within a quarter
  // of a second.
  EXPECT_EQ(toasts.size(), 5u);
  EXPECT_NE(SceneName(), "SceneGone");
}

}  // namespace

// The boot scene's surviving managers carry a whole scene change: boot, enter the game scene,
// change scene through the curtain and come back with the curtain clear and not blocking.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Scene.h"
#include "engine/scene/LoadSceneOnStart.h"
#include "engine/scene/SceneManager.h"
#include "app/RegisterAppComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/RegisterFrameworkComponents.h"
#include "framework/core/CoreGame.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/core/ManagerGame.h"
#include "framework/effects/RegisterEffectComponents.h"
#include "framework/popup/ManagerPopup.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/scene/ManagerScene.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "framework/sound/ManagerSound.h"
#include "framework/toast/ManagerToast.h"
#include "tests/framework/GameStandIn.h"
#include "tests/support/HeadlessWorld.h"

namespace {

class BootToGameTest : public testing::Test {
 protected:
  void SetUp() override {
    // The shipped scenes are loaded: every component they name, as the app registers them.
    vexa::RegisterAppComponents();
    testing_support::GameStandIn::Register();
    Lumo::ManagerGame::Clear();
  }
  void TearDown() override { Lumo::ManagerGame::Clear(); }
  /// Frames of 1/30 s, each after any scene file being read has arrived (in frames taking no
  /// time), so that timings do not depend on the reading thread.
  void Frames(int n) {
    auto& scenes = world->GetSystem<engine::SceneManager>();
    for (int i = 0; i < n; ++i) {
      for (int guard = 0; scenes.PendingLoads() > 0 && guard < 100000; ++guard) {
        world.Step(1, 0.0);
        std::this_thread::yield();
      }
      world.Step(1, 1.0 / 30.0);
    }
  }
  const std::string& SceneName() { return world->ActiveScene().Name(); }
  testing_support::FixtureContent content;
  testing_support::HeadlessWorld world;
};

TEST_F(BootToGameTest, TheGameSceneComesBackAfterLoadSceneWithTheCurtainClear) {
  std::string boot, error;
  ASSERT_TRUE(engine::ReadTextFile(engine::ContentPath("scenes/Boot.json"), boot, error)) << error;
  ASSERT_NE(boot.find("\"SceneGameVexa\""), std::string::npos) << "the boot hands over to the game scene";
  ASSERT_EQ(world.LoadSceneText(boot, "Boot"), "");
  // The splash lets the game scene in once the ads are ready, or at its ten-second limit.
  for (int f = 0; f < 2000 && SceneName() != "SceneGameVexa"; ++f) Frames(1);
  ASSERT_EQ(SceneName(), "SceneGameVexa");
  Lumo::ManagerLoading* curtain = Lumo::ManagerLoading::Instance.Get();
  ASSERT_NE(curtain, nullptr);
  ASSERT_NE(Lumo::ManagerSound::Instance.Get(), nullptr);
  ASSERT_NE(Lumo::ManagerToast::Instance.Get(), nullptr);
  ASSERT_NE(Lumo::ManagerPopup::Instance.Get(), nullptr);
  EXPECT_TRUE(MainThreadDispatcher::Exists()) << "the dispatcher lives with the surviving managers";
  // Scene fields are in place when the managers wake.
  EXPECT_FALSE(Lumo::ManagerPopup::Instance->nShadow->ActiveSelf());
  EXPECT_EQ(Lumo::ManagerSound::Instance->currentMusic, Lumo::ManagerSound::Instance->music1);
  EXPECT_EQ(Lumo::ManagerSound::Instance->listAudioSource.size(), 1u);
  Frames(70);  // the stand-in controller's lift of the curtain has run its course
  EXPECT_FALSE(Lumo::ManagerLoading::IsShow());

  // The intermediate scene may come and go within one stepped frame: a hook sees it.
  bool sawIntermediate = false;
  auto& scenes = world->GetSystem<engine::SceneManager>();
  const int hook = scenes.AddLoadedHook(
      [&](engine::Scene& s) { sawIntermediate |= s.Name() == Lumo::ManagerScene::SceneLoadScene; });
  Lumo::ManagerScene::LoadScene(Lumo::ManagerScene::nextScene);
  EXPECT_TRUE(Lumo::ManagerLoading::IsShow());
  int frames = 0;
  for (; frames < 400; ++frames) {
    Frames(1);
    if (sawIntermediate && SceneName() == "SceneGameVexa" && curtain->canvasLoadScene->Alpha() == 0 &&
        !Lumo::ManagerLoading::IsShow()) {
      break;
    }
  }
  scenes.RemoveLoadedHook(hook);
  EXPECT_TRUE(sawIntermediate);
  EXPECT_LT(frames, 400);
  EXPECT_EQ(Lumo::ManagerLoading::Instance.Get(), curtain) << "the curtain survived the change";
  EXPECT_FALSE(curtain->canvasLoadScene->BlocksInput());
  ASSERT_NE(Lumo::ManagerPopup::Instance.Get(), nullptr) << "the new game scene's popup manager";
  EXPECT_TRUE(MainThreadDispatcher::Exists());
}

}  // namespace

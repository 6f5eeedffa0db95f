// The game boots into its game scene through the loading curtain: the scene's controller holds
// its attack objects and the player's shell stands ready at the spawn point.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/LoadSceneOnStart.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RegisterUiComponents.h"
#include "framework/RegisterFrameworkComponents.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/effects/RegisterEffectComponents.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "game/combat/Attack.h"
#include "game/combat/LogicGame.h"
#include "game/bots/RegisterBotComponents.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "game/level/doors/RegisterDoorComponents.h"
#include "game/level/checkpoints/RegisterCheckpointComponents.h"
#include "game/level/traps/RegisterTrapComponents.h"
#include "game/minigames/RegisterMiniGameComponents.h"
#include "game/meta/RegisterMetaComponents.h"
#include "game/splash/RegisterSplashComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/unit/RegisterUnitComponents.h"
#include "game/unit/Unit.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Boots the real startup scene in a headless world and steps it until the game scene is active
// with its curtain clear, then inspects the controller and the player. Component registration
// comes before any scene text is loaded, and shared static state is cleared on both sides of the
// world's lifetime. The same readiness check drives both waiting loops, so the later assertions
// run only once the scene has settled.
TEST(GameSceneBootTest, BootReachesTheGameSceneWithItsAttacksAndThePlayerAtTheSpawn) {
  Lumo::RegisterFrameworkComponents();
  engine::RegisterUiComponents();
  engine::RegisterAudioComponents();
  engine::RegisterSceneComponents();
  engine::RegisterRenderComponents();
  Lumo::RegisterServiceComponents();
  Lumo::RegisterEffectComponents();
  Lumo::RegisterUnitComponents();
  Lumo::RegisterCombatComponents();
  Lumo::RegisterPlayerComponents();
  Lumo::RegisterDoorComponents();  // with the hands
  Lumo::RegisterCheckpointComponents();
  Lumo::RegisterTrapComponents();
  Lumo::RegisterMiniGameComponents();
  Lumo::RegisterEnemyComponents();  // the level's enemies and bots, with their navigation
  Lumo::RegisterBotComponents();
  Lumo::RegisterMetaComponents();
  Lumo::RegisterSplashComponents();
  // These are static, so whatever an earlier test in this process left behind would otherwise
  // carry into this boot.
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
  Lumo::DataUnit::Unload();
  Lumo::DataWeapon::Unload();
  {
    testing_support::HeadlessWorld world;
    std::string boot, error;
    ASSERT_TRUE(engine::ReadTextFile(engine::ContentPath("scenes/Boot.json"), boot, error)) << error;
    // The search includes the JSON quotes, so a longer scene name that merely contains this one
    // does not match.
    ASSERT_NE(boot.find("\"SceneGameVexa\""), std::string::npos) << "the boot hands over to the game scene";
    ASSERT_EQ(world.LoadSceneText(boot, "Boot"), "");
    auto& scenes = world->GetSystem<engine::SceneManager>();
    // The null check comes before the curtain is dereferenced, since this also runs on frames when
    // no curtain exists yet. Zero alpha and the show flag must agree.
    auto inGame = [&] {
      auto* curtain = Lumo::ManagerLoading::Instance.Get();
      return world->ActiveScene().Name() == "SceneGameVexa" && curtain != nullptr &&
             curtain->canvasLoadScene->Alpha() == 0 && !Lumo::ManagerLoading::IsShow();
    };
    int frames = 0;
    // At most 600 steps of 1/30 s, about 20 simulated seconds, so a boot that never arrives fails
    // below instead of hanging.
    for (; frames < 600 && !inGame(); ++frames) {
      // While loads are pending the world steps with zero time, so slow loading uses up none of
      // the simulated seconds; the guard bounds the wait.
      for (int guard = 0; scenes.PendingLoads() > 0 && guard < 100000; ++guard) {
        world.Step(1, 0.0);
        std::this_thread::yield();
      }
      world.Step(1, 1.0 / 30.0);
    }
    ASSERT_TRUE(inGame()) << "the game scene is in";
    // The controller raises and lifts the curtain when the scene starts: the lift runs its course.
    for (int f = 0; f < 10; ++f) world.Step(1, 1.0 / 30.0);
    // The condition is tested before each step, so without the ten steps above this could end at
    // once, before the curtain rises again.
    for (int f = 0; f < 200 && !inGame(); ++f) world.Step(1, 1.0 / 30.0);
    ASSERT_TRUE(inGame()) << "the curtain is clear";

    engine::Node* controller = world->FindNode("GameController");
    ASSERT_NE(controller, nullptr);
    auto* game = controller->GetComponent<Lumo::LogicGame>();
    ASSERT_NE(game, nullptr);
    // A multiset ignores list order but keeps duplicates, so an attack listed twice fails the
    // comparison.
    std::multiset<int32_t> ids;
    for (const auto& h : game->listAttack) {
      ASSERT_NE(h.Get(), nullptr);
      ids.insert(h->ID);
      EXPECT_FALSE(h->GetNode().ActiveSelf()) << "attack objects wait, switched off";
    }
    EXPECT_EQ(ids, (std::multiset<int32_t>{0, 1001, 1007}));

    engine::Node* playerNode = world->FindNode("Player");
    ASSERT_NE(playerNode, nullptr);
    auto* player = playerNode->GetComponent<Lumo::Unit>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->InitSucceeded());
    EXPECT_TRUE(player->IsActive());
    EXPECT_TRUE(playerNode->ActiveInHierarchy());
    EXPECT_NEAR(glm::length(playerNode->Position() - engine::Vec3(0, 1, -4)), 0, 1e-3);
    // For a unit vector, z within 1e-4 of 1 leaves under one degree of turn.
    EXPECT_NEAR(player->Visual()->Forward().z, 1, 1e-4) << "facing +z";
  }
  // Runs after the block has destroyed the world, so its teardown still finds this state in place.
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
  Lumo::DataUnit::Unload();
  Lumo::DataWeapon::Unload();
}

}  // namespace

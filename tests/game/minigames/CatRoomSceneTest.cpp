// The cat room of the shipped level: a player who walks in is carried up with the floor; the kill
// zone lies where the fourth lost round drops the floor into it; and a scene loaded again in the
// middle of a round leaves nothing behind.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "framework/data/GlobalData.h"
#include "game/minigames/CatMiniGameSpawner.h"
#include "game/minigames/MiniGameCheck.h"
#include "game/minigames/RegisterMiniGameComponents.h"
#include "tests/game/minigames/CatRoomFixture.h"

namespace {

using engine::Vec3;

class CatRoomSceneTest : public testing_support::CatRoomFixture {
 protected:
  void LoadAtCheckPoint5() {
    Lumo::RegisterMiniGameComponents();
    Lumo::GlobalData::Reset();
    Lumo::GlobalData::SetStatusHand(2);
    // Every skin owned: the checkpoint the player starts in opens no blind box over the room.
    for (int skin = 0; skin < 16; ++skin) Lumo::GlobalData::AddSkin(skin);
    LoadGameScene({0, 1, 252});
  }
  float Top(const std::string& node) {
    engine::Node* n = NodeNamed(node);
    auto* box = n->GetComponent<engine::BoxCollider>();
    return n->Position().y + box->size.y / 2;
  }
};

TEST_F(CatRoomSceneTest, APlayerOnTheRisingFloorEndsOnItPointEightHigher) {
  LoadAtCheckPoint5();
  KeyDown(engine::Key::W);
  for (int f = 0; f < 50 * 8 && player->Position().z < 268.4f; ++f) Frame();
  KeyUp(engine::Key::W);
  ASSERT_GE(player->Position().z, 268.4f);
  auto* room = NodeNamed("Z5/CatRoom")->GetComponent<Lumo::MiniGameCheck>();
  EXPECT_TRUE(room->isClosed);
  Seconds(2);
  EXPECT_TRUE(room->isStart);
  EXPECT_NEAR(Top("Z5/CatFloor"), 1.8f, 1e-3f);
  EXPECT_NEAR(player->Position().y, 1.8f, 0.05f) << "standing on the raised floor";
  EXPECT_TRUE(gravity->OnGround());
  EXPECT_TRUE(NodeNamed("Z5/CatKill")->ActiveSelf());
  EXPECT_TRUE(NodeNamed("Z5/TrapBack")->ActiveSelf());
}

TEST_F(CatRoomSceneTest, TheFourthLostRoundSinksTheFloorIntoTheKillZoneAndTheThirdDoesNot) {
  LoadAtCheckPoint5();
  const float raised = Top("Z5/CatFloor") + Lumo::MiniGameCheck::GroundStep;
  const float kill = Top("Z5/CatKill");
  EXPECT_NEAR(raised - kill, 2.8f, 1e-3f);
  EXPECT_GT(raised - 3 * Lumo::MiniGameCheck::GroundStep, kill + 0.3f) << "three lost rounds leave room to stand";
  EXPECT_LT(raised - 4 * Lumo::MiniGameCheck::GroundStep, kill - 0.3f) << "the fourth puts the floor inside the kill zone";
  // The way out starts at the lowest floor at which the room can still be won.
  EXPECT_NEAR(Top("Z5/ExitLanding"), raised - 3 * Lumo::MiniGameCheck::GroundStep, 1e-3f);
}

TEST_F(CatRoomSceneTest, LoadingTheSceneAgainMidRoundLeavesNothingBehind) {
  LoadRoom({2, 2, 2, 2});
  room->Close();
  ASSERT_GE(UntilCat(), 0);
  Frames(20);
  LoadRoom({2, 2, 2, 2});
  Frames(100);
  EXPECT_EQ(spawner->LiveLoops(), 0);
  EXPECT_EQ(spawner->currentCat.Get(), nullptr);
  room->Close();
  EXPECT_GE(UntilCat(), 0);
  EXPECT_EQ(spawner->LiveLoops(), 1);
}

}  // namespace

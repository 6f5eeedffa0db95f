// The sleeping chaser, with the shipped player walking by the keys: hidden until the player
// walks into its volume, then after the player with the chase music; catching it kills; a player
// out of reach is given up for good, and the normal music comes back.
#include <gtest/gtest.h>

#include "game/enemies/EnemyChase.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using engine::Key;
using Lumo::ControlType;

class EnemyChaseTest : public testing_support::EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    // The mesh ends at z 10; beyond it the floor carries the player but no enemy. The chaser
    // sleeps off to the side; its volume lies across the player's way at z 0.
    LoadWithPlayer(Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + BareGround("Bare", {0, -0.5f, 25}, {20, 1, 30}) + ", " +
                       Copy("EnemyChase", "Chaser", {5, 0, -6},
                            R"({"node": "Volume", "type": "BoxCollider", "center": [-5, 1.5, 6], "size": [6, 3, 2]})"),
                   {0, 1, -6});
    chaser = Get<Lumo::EnemyChase>("Chaser");
    ASSERT_NE(chaser, nullptr);
    Run(0.5);
  }
  /// Holds `k` until the player is past `z` (going the way `k` goes) or `seconds` pass.
  bool WalkTo(Key k, float z, double seconds) {
    KeyDown(k);
    const bool forward = k == Key::W;
    const bool done = RunUntil(seconds, [&] { return forward ? player->Position().z > z : player->Position().z < z; });
    KeyUp(k);
    Step();
    return done;
  }
  bool Shown() { return chaser->AnimObject()->ActiveSelf(); }

  Lumo::EnemyChase* chaser = nullptr;
};

TEST_F(EnemyChaseTest, ItSleepsUnseenUntilThePlayerWalksIntoItsVolumeAndCatchingThePlayerKills) {
  Run(2);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(chaser->isCheck);
  EXPECT_LT(glm::distance(chaser->Position(), chaser->localPos), 0.05f) << "asleep, it stays put";
  ASSERT_TRUE(WalkTo(Key::W, 1.5f, 3));
  EXPECT_TRUE(chaser->isCheck);
  EXPECT_TRUE(chaser->isChase);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(chaser->Target.Get(), player);
  // The player stands still; the chaser runs it down.
  ASSERT_TRUE(RunUntil(6, [&] { return center->GetControlType() == ControlType::DEAD; }));
  EXPECT_LT(glm::distance(chaser->Position(), player->Position()), 1.2f);
}

TEST_F(EnemyChaseTest, APlayerOutOfReachIsGivenUpAndNeverChasedAgainEvenThroughTheVolume) {
  ASSERT_TRUE(WalkTo(Key::W, 1.5f, 3));
  ASSERT_TRUE(chaser->isChase);
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase"})) << "woken, it brings its music";
  ASSERT_TRUE(WalkTo(Key::W, 13, 5)) << "the player outruns it onto the floor the mesh does not cover";
  ASSERT_TRUE(RunUntil(1, [&] { return !chaser->isChase; }));
  EXPECT_EQ(record.Music(), (std::vector<std::string>{"music music_normal", "music music_chase", "music music_normal"}))
      << "given up, the normal music comes back";
  ASSERT_TRUE(RunUntil(8, [&] { return glm::distance(chaser->Position(), chaser->localPos) < 0.5f; })) << "it walks home";
  ASSERT_TRUE(WalkTo(Key::S, -3, 6)) << "back through the volume, reachable again";
  Run(2);
  EXPECT_FALSE(chaser->isChase);
  EXPECT_LT(glm::distance(chaser->Position(), chaser->localPos), 0.5f);
  EXPECT_NE(center->GetControlType(), ControlType::DEAD);
}

}  // namespace

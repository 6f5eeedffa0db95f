// The shipped enemy against the shipped player: it walks up, swings, and the hit reaches the
// player's hit handling.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyFixture.h"

namespace {

class EnemyTest : public testing_support::EnemyFixture {};

TEST_F(EnemyTest, TheShippedEnemyWalksUpToThePlayerAndItsSwingReachesThePlayersHitHandling) {
  LoadWithPlayer(Floor("Floor", {0, 0, 0}, {30, 0, 30}) + ", " + Copy("Enemy", "E", {0, 0, 6}), {0, 1, 0});
  ASSERT_GT(player->Stats->HP(), 0);
  // Nothing else in the level can harm the player: no kill volume, no other unit.
  ASSERT_TRUE(RunUntil(6, [&] { return player->Stats->HP() <= 0; }));
  EXPECT_EQ(record.Count("EVENT_ATTACK E"), 1u) << "one swing";
  EXPECT_EQ(record.Music().front(), "music music_normal");
  EXPECT_EQ(record.Count("music music_chase"), 1u) << "the chase music came with the chase";
  EXPECT_LT(glm::distance(UnitNamed("E")->Position(), player->Position()), 2.0f);
}

}  // namespace

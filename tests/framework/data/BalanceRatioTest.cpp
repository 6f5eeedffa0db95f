// Balanced chances with scripted rolls: refused wins above the chance, forced wins after a
// losing streak, chance 0, and the balanced pick among weighted entries.
#include <gtest/gtest.h>

#include <deque>

#include "framework/data/BalanceListRatio.h"
#include "framework/data/BalanceRatio.h"

using namespace Lumo;

namespace {

/// Hands out the given rolls in order and counts how many were taken.
struct Rolls {
  std::deque<float> next;
  int taken = 0;
  Roll01 Source() {
    return [this] {
      ++taken;
      float r = next.empty() ? 0.99f : next.front();
      if (!next.empty()) next.pop_front();
      return r;
    };
  }
};

TEST(BalanceRatioTest, StreaksAreLimitedBothWays) {
  Rolls rolls{{0.1f, 0.9f, 0.9f, 0.9f}};
  BalanceRatio r(0.25f, rolls.Source());
  EXPECT_TRUE(r.Calculate());   // roll 0.1 < 0.25
  EXPECT_FALSE(r.Calculate());  // 1 win of 1 is above the chance: refused without a roll
  EXPECT_EQ(rolls.taken, 1);
  EXPECT_FALSE(r.Calculate());  // 0.9
  EXPECT_FALSE(r.Calculate());  // 0.9
  EXPECT_FALSE(r.Calculate());  // 0.9: four losses in a row now
  EXPECT_EQ(r.lose, 4);
  EXPECT_TRUE(r.Calculate());   // forced: lose reached 1 / chance
  EXPECT_EQ(r.lose, 0);
  EXPECT_EQ(r.win, 2);
  EXPECT_EQ(r.total, 7);  // a forced win counts two
}

TEST(BalanceRatioTest, ChanceZeroNeverWins) {
  Rolls rolls{{0.0f}};
  BalanceRatio r(0, rolls.Source());
  EXPECT_EQ(r.sureWin, -1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(r.Calculate());
  EXPECT_EQ(rolls.taken, 0);
}

TEST(BalanceListRatioTest, EntriesBelowTheirShareRollFirstThenAWeightedPick) {
  Rolls rolls;
  BalanceListRatio list(rolls.Source());
  list.Init({0.5f, 0.5f});
  rolls.next = {0.2f};  // entry 0 wins its own roll
  EXPECT_EQ(list.Calculate(), 0);
  rolls.next = {0.6f};  // entry 0 has its share (1 of 1): skipped; weighted pick 0.6 × 1 → index 1
  EXPECT_EQ(list.Calculate(), 1);
  EXPECT_EQ(rolls.taken, 2);
  EXPECT_EQ(list.Total, 2);
  EXPECT_EQ(list.ListRatioObject[0].Win, 1);
  EXPECT_EQ(list.ListRatioObject[1].Win, 1);

  BalanceListRatio weighted(rolls.Source());
  weighted.Init({0, 0, 3});
  rolls.next = {0.5f, 0.5f, 0.0f};  // both leading entries lose (ratio 0), then r = 0 → index 2
  EXPECT_EQ(weighted.Calculate(), 2);
  rolls.next = {0.5f, 0.5f, 1.0f};  // r equal to the sum takes the last index
  EXPECT_EQ(weighted.Calculate(), 2);
  EXPECT_EQ(BalanceListRatio().Calculate(), -1);  // nothing to pick from
}

}  // namespace

// Ez: money and text formatting, random ranges, weighted and fair picks, binary search.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/util/Ez.h"

using Lumo::Ez;

// Pins the results of the Ez helpers, mostly through tables of inputs and expected values. Tests
// that draw random numbers seed the generator first, so their counts repeat from run to run, and
// where a spread is expected they allow a tolerance. Weighted picking is checked twice: once with
// the draw passed in, which makes each edge exact, and once over many real draws.
TEST(EzFormat, MoneyText) {
  struct Case {
    long long value;
    bool km;
    bool change;
    const char* text;
  };
  // Shortening begins above 10,000, so 10,000 stays whole while 10,001 becomes 10.0K. The one
  // decimal is cut, not rounded: 999,999 gives 999.9K and never 1000.0K.
  const Case cases[] = {
      {1234, false, false, "1,234"},
      {1234567, false, false, "1,234,567"},
      {10000, true, false, "10,000"},
      {12345, true, false, "12.3K"},
      {10001, true, false, "10.0K"},
      {999999, true, false, "999.9K"},
      {1234567, true, false, "1.2M"},
      {1234567890, true, false, "1.2B"},
      {123456789012LL, true, false, "123.4B"},
      {-50000, true, true, "-50.0K"},
      {-1234, false, false, "1,234"},  // no sign unless asked for
      {0, false, true, "+0"},
      {0, false, false, "0"},
      {5, false, true, "+5"},
      {999, false, false, "999"},
      {-9223372036854775807LL - 1, false, true, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The lowest long long has no positive counterpart, so its digits cannot come from simply
    // negating the value.
    EXPECT_EQ(Ez::ConvertMoney(c.value, c.km, c.change), c.text);
  }
  EXPECT_EQ(Ez::ConvertMoney(12345.9, true), "12.3K");  // truncated first
  // The fraction is dropped before the sign is chosen, so -0.9 counts as zero and gets the plus.
  EXPECT_EQ(Ez::ConvertMoney(-0.9f, false, true), "+0");
}

TEST(EzFormat, MoneyValueReadsBackGroupedText) {
  struct Case {
    const char* text;
    int value;
  };
  // Commas, spaces and the sign are dropped, which is why -50 reads as 50. Text with other
  // characters, or a number too big for an int, gives 0.
  const Case cases[] = {{"1,234", 1234}, {"+1 234 567", 1234567}, {"-50", 50}, {"12.3K", 0}, {"", 0}, {"abc", 0},
                        {"99999999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Ez::GetMoneyValue(c.text), c.value);
  }
}

TEST(EzFormat, StringShortenKeepsWholeCharacters) {
  struct Case {
    const char* value;
    int len;
    const char* text;
  };
  // Text longer than len keeps len - 1 characters and then gets three dots, so the result can be
  // longer than len: abcdef at 4 becomes abc... with six. Characters are counted, not bytes, so
  // the two-byte ë is not split.
  const Case cases[] = {
      {"abcdef", 4, "abc..."}, {"abc", 4, "abc"},   {"abcd", 4, "abcd"}, {"abcde", 1, "..."},
      {nullptr, 3, ""},        {"", 2, ""},         {"Zoë Köhler", 4, "Zoë..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "absent" : c.value);
    EXPECT_EQ(Ez::StringShorten(c.value, c.len), c.text);
  }
  // True is the answer for plain ASCII text, and a letter such as ë makes it false.
  EXPECT_TRUE(Ez::IsUnicode("plain text 123"));
  EXPECT_FALSE(Ez::IsUnicode("Zoë"));
}

TEST(EzRandom, RangesKeepTheirEnds) {
  Ez::SeedRandom(7);
  bool sawFrom = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Ez::Random(3, 6);
    ASSERT_GE(v, 3);
    // The int range leaves out its upper end, while the float range below may return it.
    ASSERT_LT(v, 6);
    sawFrom |= v == 3;
    const float f = Ez::Random(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawFrom);
  EXPECT_EQ(Ez::Random(5, 5), 5);
  EXPECT_EQ(Ez::Random(2.5f, 2.5f), 2.5f);
  // The value is multiplied by a factor drawn from the range; equal ends fix the factor, here 10 *
  // 0.5.
  EXPECT_EQ(Ez::Randomize(10, 0.5f, 0.5f), 5);
  EXPECT_EQ(Ez::Randomize(3, 0.7f, 0.7f), 2);  // 2.1 truncated
  // An empty or null list yields the type's zero value.
  EXPECT_EQ(Ez::GetRandom(std::vector<int>{}), 0);
  EXPECT_EQ(Ez::GetRandom(static_cast<const std::vector<int>*>(nullptr)), 0);
  EXPECT_EQ(Ez::GetRandom(std::vector<int>{9}), 9);
}

TEST(EzRandom, PointsInsideTheUnitSphereFillTheBallAndNotTheCube) {
  Ez::SeedRandom(3);
  int inner = 0;     // within radius 0.5: an eighth of the ball's volume
  int octants[8] = {};
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    const engine::Vec3 p = Ez::InsideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    inner += glm::length(p) <= 0.5f ? 1 : 0;
    // Each positive axis sets one bit, so a point with x and z positive and y negative falls in
    // slot 1 + 4 = 5.
    octants[(p.x > 0 ? 1 : 0) + (p.y > 0 ? 2 : 0) + (p.z > 0 ? 4 : 0)]++;
  }
  // Expects 500 of 4000 points, give or take 100. Drawing the radius evenly would put about 2000
  // here.
  EXPECT_NEAR(inner, n / 8, n / 40) << "uniform in volume, not crowded at the centre";
  for (int o : octants) EXPECT_NEAR(o, n / 8, n / 25);
}

TEST(EzRandom, WeightedPickEdges) {
  struct Case {
    const char* name;
    std::vector<float> weights;
    float r;
    int index;
  };
  const Case cases[] = {
      {"draw of zero", {1, 0, 3}, 0.0f, 0},
      {"running sum must exceed the draw", {1, 0, 3}, 1.0f, 2},
      {"draw equal to the sum is the last index", {1, 0, 3}, 4.0f, 2},
      {"zero weight is skipped", {0, 2}, 0.0f, 1},
      {"all zero gives the last index", {0, 0, 0}, 0.0f, 2},
      {"trailing zero reached only by the sum rule", {2, 0}, 2.0f, 1},
      {"no weights", {}, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pick is the first index whose running sum is greater than the draw. Weights 1, 0, 3 give
    // sums 1, 1, 4, so a draw of 1 passes over the first two and lands on index 2.
    EXPECT_EQ(Ez::PickByRatio(c.weights, c.r), c.index);
  }
}

TEST(EzRandom, WeightedPickFollowsTheWeights) {
  Ez::SeedRandom(11);
  int counts[3] = {0, 0, 0};
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++counts[Ez::GetRandomWithRatio(std::vector<float>{1, 0, 3})];
  // A zero weight leaves the running sum unchanged, so it can never be the first to exceed a draw.
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0] / static_cast<double>(draws), 0.25, 0.02);
  EXPECT_EQ(Ez::GetRandomWithRatio(std::vector<int>{0, 5}), 1);
}

TEST(EzRandom, FairListHoldsTheGuaranteedPicks) {
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE(seed);
    Ez::SeedRandom(seed);
    // Built anew for each seed because the call changes the weights it is given.
    std::vector<float> weights{2.5f, 0.5f};
    const std::vector<int> picks = Ez::GetRandomListFair(weights, 3);
    ASSERT_EQ(picks.size(), 3u);
    // The whole part of 2.5 guarantees two picks of index 0; the third is drawn from what is left,
    // 0.5 against 0.5.
    EXPECT_GE(std::count(picks.begin(), picks.end(), 0), 2);
  }
  // Guaranteed picks alone may exceed the count.
  std::vector<float> many{3, 2};
  EXPECT_EQ(Ez::GetRandomListFair(many, 2).size(), 5u);
  // The guaranteed picks are subtracted from the caller's list, leaving 3 - 3 and 2 - 2.
  EXPECT_EQ(many, (std::vector<float>{0, 0}));
}

TEST(EzSearch, BinarySearchFindsOrAnswersMinusOne) {
  // The list must be in ascending order for the search to work.
  const std::vector<int> list{2, 4, 7, 9};
  EXPECT_EQ(Ez::EzBinarySearch(list, 7), 2);
  EXPECT_EQ(Ez::EzBinarySearch(list, 2), 0);
  EXPECT_EQ(Ez::EzBinarySearch(list, 9), 3);
  EXPECT_EQ(Ez::EzBinarySearch(list, 5), -1);
  EXPECT_EQ(Ez::EzBinarySearch(list, 10), -1);
  EXPECT_EQ(Ez::EzBinarySearch({}, 1), -1);
}

TEST(EzColor, ChannelsFrom255AlphaAsGiven) {
  const engine::Color c = Ez::GetColor({255, 51, 0, 0.5f});
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // Colour channels are divided by 255, so 51 becomes 0.2, but alpha is already a fraction and
  // passes through.
  EXPECT_FLOAT_EQ(c.g, 0.2f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
}

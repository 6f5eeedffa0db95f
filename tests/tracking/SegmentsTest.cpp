// The ad audience segment: rewards and the play-time budget move it, and it switches formats and
// gaps. Each case starts from stored state on a private preference store and a hand-set game clock.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <string>

#include "ads/AdsController.h"
#include "engine/settings/StoredSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tracking/Config.h"

namespace {

using Lumo::AdsController;
using Lumo::Config;

// The clock Config reads through gameTimeOverride; after SetUp only Attempt moves it. At namespace
// scope, the lambda can read it without a capture.
double gameTime = 0;

// Config and AdsController keep their state in static fields, so SetUp has to restore the initial
// values and point Config at this test's store and clock. TearDown unhooks both before the store
// is destroyed with the fixture.
class Segments : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::ResetToInitialValues();
    AdsController::ResetSharedValues();
    prefs = std::make_unique<engine::StoredSettings>(folder / "settings.json");
    // The folder lasts for the whole test while the table test calls SetUp once per case, so the
    // file may still hold the previous case's values.
    prefs->DeleteAll();
    Config::prefsOverride = prefs.get();
    gameTime = 0;
    Config::gameTimeOverride = [] { return gameTime; };
  }
  void TearDown() override {
    Config::prefsOverride = nullptr;
    Config::gameTimeOverride = nullptr;
  }
  /// Stores `values`, then runs the set-up as a configuration hand-over does.
  void Start(const std::map<std::string, int>& values) {
    for (const auto& [key, value] : values) prefs->SetInt(key, value);
    // FirstCheckTypeUser does nothing while this flag is set. The values above must be stored
    // first, because that call reads them.
    Config::InitedDetectUser = false;
    Config::FirstCheckTypeUser();
  }
  /// One level attempt of `seconds` that ends with a loss (or a win).
  static void Attempt(double seconds, bool win = false) {
    Config::AddCountLevelStartSum();
    // The clock must move between the start and the end call, since the attempt's length comes
    // from the two: 4 seconds take 4 from the budget, 25 take only 10.
    gameTime += seconds;
    if (win) {
      Config::AddCountLevelWinSum();
    } else {
      Config::AddCountLevelLoseSum();
    }
  }
  /// A second run: fields back to their initial values, the set-up reads the store again.
  void Restart() {
    prefs = std::make_unique<engine::StoredSettings>(folder / "settings.json");
    Config::prefsOverride = prefs.get();
    // Clears the fields in memory, the hand-over flag among them, so the state seen afterwards
    // must come from the store.
    Config::ResetToInitialValues();
    Config::FirstCheckTypeUser();
  }

  testing_support::TempFolder folder;
  std::unique_ptr<engine::StoredSettings> prefs;
};

// The brace lists in the tables below follow this field order.
struct Switches {
  bool banner, inter, aoa, aoaSwitch, rewarded;
  bool operator==(const Switches&) const = default;
};
Switches Now() {
  return {Config::isActiveBanner, Config::isActiveInter, Config::isActiveAOA, Config::isActiveAOA_Switch, Config::isActiveVideoReward};
}

TEST_F(Segments, EdgeCasesMoveTheSegmentAndSwitchTheFormats) {
  // The remote step changes configuration fields before the set-up, and act plays after it.
  // Segment 3 is ads-1, 4 is ads-2, 5 is free and 6 is free-2.
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    std::function<void()> remote;
    std::function<void()> act;
    int segment;
    Switches switches;
    double gapByInter, gapByReward;
    std::map<std::string, int> expectStored;
  };
  // Each gap has its own number, so the result tells which group was applied: 11 and 12 for free,
  // 21 and 22 for both ads segments, 31 and 32 for free-2.
  const auto gaps = [] {
    Config::CAPPING_FREE_USER_TIME_INTER_BY_INTER = 11;
    Config::CAPPING_FREE_USER_TIME_INTER_BY_REWARD = 12;
    Config::CAPPING_ADS_USER_TIME_INTER_BY_INTER = 21;
    Config::CAPPING_ADS_USER_TIME_INTER_BY_REWARD = 22;
    Config::CAPPING_FREE_2_USER_TIME_INTER_BY_INTER = 31;
    Config::CAPPING_FREE_2_USER_TIME_INTER_BY_REWARD = 32;
  };
  // A fresh install starts with a budget of 10 seconds and each reward adds 10, hence 20 and 30 in
  // the reward rows. In free the interstitial stays off until the budget has run out once, which
  // active_first_down_time records as 1; ads-1 keeps it off even then, as the last row shows.
  const Case cases[] = {
      {"fresh install: only the banner (always) and rewarded ads", {}, gaps, [] {}, 5,
       {true, false, false, false, true}, 11, 12,
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 5}, {"qon_count_time_type_user", 10}, {"qon_first_detect_type_user", 0}}},
      {"first reward decides and stays free; the interstitial waits for the budget", {}, gaps,
       [] { Config::AddCountRewardedAds(); }, 5, {true, false, true, true, true}, 11, 12,
       {{"qon_first_detect_type_user", 1}, {"qon_count_rewarded_ads", 1}, {"qon_count_time_type_user", 20}}},
      {"second reward moves to ads-1, interstitial off", {}, gaps,
       [] {
         Config::AddCountRewardedAds();
         Config::AddCountRewardedAds();
       },
       3, {true, false, true, true, true}, 21, 22, {{"qon_type_user", 3}, {"qon_count_rewarded_ads", 2}, {"qon_count_time_type_user", 30}}},
      {"free-2 with no earlier reward, one earned: back to free",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 6}, {"qon_first_detect_type_user", 1}, {"active_first_down_time", 1}},
       gaps, [] { Config::AddCountRewardedAds(); }, 5, {true, true, true, true, true}, 11, 12, {{"qon_type_user", 5}}},
      {"free-2 keeps the free-2 gaps and every format",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 6}, {"qon_first_detect_type_user", 1}, {"active_first_down_time", 1}},
       gaps, [] {}, 6, {true, true, true, true, true}, 31, 32, {{"qon_type_user", 6}}},
      {"one view needed: the first reward gives ads-2", {},
       [gaps] {
         gaps();
         Config::COUNT_VIEW_GET_ADS_1 = 1;
       },
       [] { Config::AddCountRewardedAds(); }, 4, {true, false, true, true, true}, 21, 22, {{"qon_type_user", 4}}},
      {"a 25-second attempt takes 10 seconds of the budget",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 5}, {"qon_count_time_type_user", 30}}, gaps,
       [] { Attempt(25); }, 5, {true, false, false, false, true}, 11, 12,
       {{"qon_count_time_type_user", 20}, {"active_first_down_time", 0}, {"qon_count_level_lose_sum", 1}}},
      {"a 0-second attempt takes nothing and ends no budget",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 5}, {"qon_count_time_type_user", 10}}, gaps,
       [] { Attempt(0); }, 5, {true, false, false, false, true}, 11, 12,
       {{"qon_count_time_type_user", 10}, {"active_first_down_time", 0}}},
      {"budget out with a win rate equal to the limit: free has no grace, goes free-2",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 5}, {"qon_count_time_type_user", 5},
        {"qon_count_level_win_e", 3}, {"qon_count_level_lose_e", 2}},
       [gaps] {
         gaps();
         // The stored 3 wins and 2 losses give 3 / 5 = 0.6, exactly this limit. The 7-second
         // attempt uses up the 5 seconds left, so the segment is decided again.
         Config::TILE_WIN_RATE_E = 0.6f;
       },
       [] { Attempt(7); }, 6, {true, true, true, true, true}, 31, 32,
       {{"qon_type_user", 6}, {"active_first_down_time", 1}, {"qon_first_detect_type_user", 1}, {"qon_count_check_wait", 0}}},
      {"budget out, ads-1 with a poor rate drops to free and gets the drop time",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 3}, {"qon_count_time_type_user", 5},
        {"qon_first_detect_type_user", 1}, {"qon_count_level_lose_e", 4}},
       gaps, [] { Attempt(10); }, 5, {true, true, true, true, true}, 11, 12,
       {{"qon_type_user", 5}, {"qon_count_time_type_user", 10}, {"qon_count_level_lose_e", 0}}},
      {"budget out, ads-2 with a poor rate drops to ads-1 and gets the drop time",
       {{"qon_first_setup_type_user", 1}, {"qon_type_user", 4}, {"qon_count_time_type_user", 5},
        {"qon_first_detect_type_user", 1}, {"qon_count_level_lose_e", 4}},
       [gaps] {
         gaps();
         // 17 differs from the 10 granted in the row above. The attempt spends 10 against a budget
         // of 5, yet 17 is stored, not 12: the overspent time is not charged to the new budget.
         Config::TIME_ADD_TO_TYPE_USER_DROP = 17;
       },
       [] { Attempt(10); }, 3, {true, false, true, true, true}, 21, 22,
       {{"qon_type_user", 3}, {"qon_count_time_type_user", 17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Must run after SetUp, which resets these fields, and before Start, which applies them.
    c.remote();
    Start(c.stored);
    c.act();
    EXPECT_EQ(Config::TYPE_USER_NOW, c.segment);
    EXPECT_EQ(Now(), c.switches);
    EXPECT_EQ(AdsController::CAPPING_TIME_INTER_BY_INTER_NOW.load(), c.gapByInter);
    EXPECT_EQ(AdsController::CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW.load(), c.gapByReward);
    for (const auto& [key, value] : c.expectStored) EXPECT_EQ(prefs->GetInt(key), value) << key;
    TearDown();
  }
}

TEST_F(Segments, SegmentationOffSwitchesEveryFormatOnAndLeavesTheGaps) {
  Config::ACTIVE_CHECK_TYPE_USER = false;
  AdsController::CAPPING_TIME_INTER_BY_INTER_NOW = 7;
  Start({});
  EXPECT_EQ(Now(), (Switches{true, true, true, true, true}));
  EXPECT_EQ(AdsController::CAPPING_TIME_INTER_BY_INTER_NOW.load(), 7);
}

TEST_F(Segments, GoodWinRateGrantsGraceUntilEitherLimit) {
  // Wins since the last reset: 4 of 5 (0.8 > 0.6). One grace per segment change, two in total.
  Config::MAX_COUNT_CHECK_WAIT = 1;
  Config::MAX_COUNT_LEVEL_CHECK_RATE_WIN_SUM = 2;
  Start({{"qon_first_setup_type_user", 1}, {"qon_type_user", 3}, {"qon_count_time_type_user", 0},
         {"qon_count_level_win_e", 4}, {"qon_count_level_lose_e", 1}});
  // The budget is 0 and the rate 4 / 5 = 0.8, so a grace is granted: the budget returns to 10 and
  // both grace counters become 1.
  Config::CheckOutTimeBuyView();
  EXPECT_EQ(Config::TYPE_USER_NOW, 3);
  EXPECT_EQ(Config::COUNT_TIME_INGAME, 10);
  EXPECT_EQ(prefs->GetInt("qon_count_check_wait"), 1);
  EXPECT_EQ(prefs->GetInt("qon_count_check_wait_sum"), 1);
  EXPECT_EQ(prefs->GetInt("qon_count_level_win_e"), 0) << "a grace resets the counters since the last reset";

  // Same segment, per-change limit reached: ads-1 drops to free (with the drop time).
  prefs->SetInt("qon_count_level_win_e", 4);
  prefs->SetInt("qon_count_level_lose_e", 1);
  Config::COUNT_TIME_INGAME = 0;
  // The rate is good again, but qon_count_check_wait already equals its limit of 1, so this call
  // drops the segment and sets that counter back to 0.
  Config::CheckOutTimeBuyView();
  EXPECT_EQ(Config::TYPE_USER_NOW, 5);
  EXPECT_EQ(Config::COUNT_TIME_INGAME, 10);
  EXPECT_EQ(prefs->GetInt("qon_count_check_wait"), 0);

  // Free after the change: one more grace (total 2), then the total limit sends it to free-2.
  for (int expectSum : {2, 2}) {
    prefs->SetInt("qon_count_level_win_e", 4);
    prefs->SetInt("qon_count_level_lose_e", 1);
    prefs->SetInt("qon_count_check_wait", 0);
    Config::COUNT_TIME_INGAME = 0;
    Config::CheckOutTimeBuyView();
    EXPECT_EQ(prefs->GetInt("qon_count_check_wait_sum"), expectSum);
  }
  EXPECT_EQ(Config::TYPE_USER_NOW, 6);
}

TEST_F(Segments, WinRateUsesTotalsUntilEnoughAttemptsSinceTheReset) {
  Config::MAX_COUNT_LEVEL_CHECK_RATE_WIN_E = 3;
  Start({{"qon_count_level_win_sum", 3}, {"qon_count_level_lose_sum", 2}, {"qon_count_level_win_e", 0},
         {"qon_count_level_lose_e", 2}});
  // 0 wins and 2 losses are 2 attempts, below the 3 required, so the totals decide: 3 / (3 + 2) =
  // 0.6.
  EXPECT_FLOAT_EQ(Config::ActiveCheckLevelWinRate(), 0.6f);
  prefs->SetInt("qon_count_level_lose_e", 3);
  EXPECT_EQ(Config::ActiveCheckLevelWinRate(), 0.0f) << "three attempts since the reset, no win among them";
  // 1 win and 3 losses since the reset give 1 / 4. The rate follows the store at once, without
  // another set-up.
  prefs->SetInt("qon_count_level_win_e", 1);
  EXPECT_FLOAT_EQ(Config::ActiveCheckLevelWinRate(), 0.25f);
}

TEST_F(Segments, StateIsReadBackByTheNextRun) {
  Start({});
  Config::AddCountRewardedAds();
  Config::AddCountRewardedAds();
  Attempt(4, true);
  Restart();
  EXPECT_EQ(Config::TYPE_USER_NOW, 3);
  // 10 at the start, 10 for each of the two rewards, less the 4-second attempt: 10 + 20 - 4 = 26.
  EXPECT_EQ(Config::COUNT_TIME_INGAME, 26);
  EXPECT_TRUE(Config::isFirstCheckUserDone);
  EXPECT_FALSE(Config::isFirstCheckDownTime);
  EXPECT_EQ(Config::countRewardedAds, 2);
  EXPECT_EQ(Config::countLevelWin_Sum, 1);
  EXPECT_EQ(Config::countLevelStart_E, 1);
  EXPECT_EQ(Now(), (Switches{true, false, true, true, true}));
}

TEST_F(Segments, SetUpRunsOncePerHandOver) {
  Start({});
  // Differs from the stored 5, so it shows whether a call read the store again.
  Config::TYPE_USER_NOW = 4;
  Config::FirstCheckTypeUser();
  EXPECT_EQ(Config::TYPE_USER_NOW, 4) << "a second call in the same hand-over does nothing";
  Config::InitedDetectUser = false;
  Config::FirstCheckTypeUser();
  EXPECT_EQ(Config::TYPE_USER_NOW, 5);
}

TEST_F(Segments, CountersStopAtTheirCap) {
  // The first reward reaches the cap and the second changes nothing. The start total is already at
  // the cap and stays there, while the separate counter since the reset still rises to 1.
  Start({{"qon_count_rewarded_ads", Config::kCounterCap - 1}, {"qon_count_level_start_sum", Config::kCounterCap}});
  Config::AddCountRewardedAds();
  Config::AddCountRewardedAds();
  Config::AddCountLevelStartSum();
  EXPECT_EQ(prefs->GetInt("qon_count_rewarded_ads"), 715827882);
  EXPECT_EQ(prefs->GetInt("qon_count_level_start_sum"), 715827882);
  EXPECT_EQ(prefs->GetInt("qon_count_level_start_e"), 1);
}

TEST_F(Segments, UnknownSegmentLogsOnlyOutsideOneToSeven) {
  // No SetUp is needed between the rounds: Start overwrites the stored segment and clears the
  // hand-over flag, so the new number is read.
  for (int segment : {7, 9}) {
    SCOPED_TRACE(segment);
    testing_support::LogCapture log;
    Start({{"qon_first_setup_type_user", 1}, {"qon_type_user", segment}, {"qon_first_detect_type_user", 1}});
    Config::AddCountRewardedAds();
    EXPECT_EQ(Config::TYPE_USER_NOW, segment);
    EXPECT_EQ(log.Count("ERROR  : 9"), segment == 9 ? 1u : 0u);
    EXPECT_EQ(Now(), (Switches{true, false, true, true, true})) << "switches as for the free segment";
  }
}

TEST_F(Segments, WrongTypeStoredReadsAsDefault) {
  prefs->SetString("qon_type_user", "four");
  prefs->SetInt("qon_first_setup_type_user", 1);
  Start({});
  EXPECT_EQ(Config::TYPE_USER_NOW, 5);
}

TEST_F(Segments, MenuTimeAddsOnlyBetweenLevelsAndIsCapped) {
  Start({});
  Config::UpdateTimeMenu(5);
  EXPECT_EQ(Config::countTimeMenu, 0);
  Attempt(1);
  Config::UpdateTimeMenu(5);
  // The count is 5 here, so adding the whole cap would pass it by 5; the result is held at the
  // cap.
  Config::UpdateTimeMenu(Config::kTimeMenuCap);
  EXPECT_EQ(Config::countTimeMenu, Config::kTimeMenuCap);
  Config::AddCountLevelStartSum();
  EXPECT_FALSE(Config::isActiveTimeMenu);
  EXPECT_EQ(Config::countTimeMenu, 0);
}

}  // namespace

namespace {

TEST_F(Segments, HugeRemoteTimesSaturateTheBudgetInsteadOfWrapping) {
  Config::SECOND_VIEW_REWARD_ADD = std::numeric_limits<int32_t>::max();
  Start({{"qon_first_setup_type_user", 1}, {"qon_count_time_type_user", 5}});
  // 5 + 2147483647 does not fit into a signed 32-bit integer and would wrap to a negative budget,
  // so the sum stops at the largest value, in memory and in the store.
  Config::AddCountRewardedAds();
  EXPECT_EQ(Config::COUNT_TIME_INGAME, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(prefs->GetInt("qon_count_time_type_user"), std::numeric_limits<int32_t>::max());
}

}  // namespace

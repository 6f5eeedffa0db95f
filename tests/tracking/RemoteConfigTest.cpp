// The remote configuration at start-up: defaults, fetch attempts, the copy into the game's
// fields and the hand-over to the ad controller, over the scripted service.
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/tracking/TrackingFixture.h"
#include "tracking/RemoteConfigKeys.h"

namespace {

using Lumo::AdsController;
using Lumo::Config;
using Lumo::RemoteConfigLoader;
using services::ScriptedFetch;
using testing_support::LogCapture;

// Results must be queued before Run, because the loader makes its first fetch while Run settles
// the services.
class RemoteConfig : public tracking_test::TrackingFixture {
 protected:
  /// The tracker starts analytics, which starts the loader; every completion reaches the game.
  void Run() {
    MakeTracker();
    SettleServices();
  }
};

TEST_F(RemoteConfig, DefaultsAreAllKeysInTableOrderWithTheirTypes) {
  remote->QueueFetch(ScriptedFetch::Succeeded());
  Run();
  const auto defaults = remote->Defaults();
  ASSERT_EQ(defaults.size(), 38u);
  EXPECT_EQ(defaults.front().key, "cf_active_inter_ad");
  EXPECT_EQ(defaults.back().key, "cf_active_debug_log");
  EXPECT_EQ(defaults[2].value, services::ConfigValue{int64_t{0}});
  EXPECT_EQ(defaults[29].key, "cf_tile_win_rate_e");
  // The default is a 32-bit 0.6f widened to double, about 0.6000000238, so a plain 0.6 here would
  // not compare equal.
  EXPECT_EQ(defaults[29].value, services::ConfigValue{static_cast<double>(0.6f)});
  EXPECT_EQ(defaults[15].value, services::ConfigValue{false}) << "cf_active_check_type_user";
  EXPECT_EQ(remote->CallLog().front(), "setDefaults 38");
  EXPECT_EQ(remote->CallLog()[1], "fetch 0");
}

TEST_F(RemoteConfig, ASuccessfulFetchOfAnEmptyServerGivesTheDefaultsNotTheInitialValues) {
  struct Case {
    const char* name;
    std::vector<ScriptedFetch> fetches;
    double rewardGap;
    bool checkTypeUser;
    bool gdpr;
  };
  // A success with nothing on the server still copies the default table (reward gap 1,
  // segmentation off), while three failures copy nothing and leave the fields' initial values (gap
  // 10, segmentation on).
  const Case cases[] = {
      {"empty server", {ScriptedFetch::Succeeded()}, 1, false, true},
      {"no success", {ScriptedFetch::Failed(), ScriptedFetch::Failed(), ScriptedFetch::Failed()}, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp before the body, so each case closes the open world and then
    // builds its own; the last one is left for gtest's TearDown.
    TearDown();
    SetUp();
    for (const auto& f : c.fetches) remote->QueueFetch(f);
    Run();
    EXPECT_EQ(AdsController::CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW.load(), c.rewardGap);
    EXPECT_EQ(Config::ACTIVE_CHECK_TYPE_USER, c.checkTypeUser);
    EXPECT_EQ(Config::ENABLE_GMA_FLAG_GDPR, c.gdpr);
    EXPECT_TRUE(Config::InitedDetectUser) << "the segment set-up ran at the hand-over";
  }
}

TEST_F(RemoteConfig, ServerValuesAreConvertedAsTheirKeysSay) {
  struct Case {
    const char* name;
    const char* key;
    services::ConfigValue value;
    std::function<double()> field;
    double expected;
  };
  // A time of 0 or -5 becomes 29, while 12.5 stays. 4294967301 is 2^32 + 5, so its low 32 bits are
  // 5, and 10.7 loses its fraction. 20.25 has an exact 32-bit float form and survives a float key
  // unchanged; 0.7 does not and comes back as 0.7f.
  const Case cases[] = {
      {"auto interstitial time 0", "cf_inter_time_auto_ingame", int64_t{0}, [] { return double{Config::TIME_INTER_AUTO_INGAME}; }, 29},
      {"auto interstitial time -5", "cf_inter_time_auto_ingame", int64_t{-5}, [] { return double{Config::TIME_INTER_AUTO_INGAME}; }, 29},
      {"auto interstitial time 12.5", "cf_inter_time_auto_ingame", 12.5, [] { return double{Config::TIME_INTER_AUTO_INGAME}; }, 12.5},
      {"integer beyond 32 bits keeps its low bits", "cf_inter_level_show", int64_t{4294967301},
       [] { return double(AdsController::VALUE_CONFIG_INTER_LEVEL_SHOW.load()); }, 5},
      {"a capping key takes whole seconds", "cf_capping_ads_user_time_inter_by_inter", 10.7,
       [] { return Config::CAPPING_ADS_USER_TIME_INTER_BY_INTER; }, 10},
      {"a float key into a 64-bit field", "cf_inter_time_delay_inter", 20.25,
       [] { return AdsController::CAPPING_TIME_INTER_BY_INTER_NOW.load(); }, 20.25},
      {"the win-rate limit is a 32-bit float", "cf_tile_win_rate_e", 0.7, [] { return double{Config::TILE_WIN_RATE_E}; },
       double{0.7f}},
      {"a bool key", "cf_enable_inter_back_popup", true, [] { return Config::ENABLE_INTER_BACK_POPUP ? 1.0 : 0.0; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Segmentation off, so the gaps keep what was copied.
    remote->QueueFetch(ScriptedFetch::Succeeded({{c.key, c.value}}));
    Run();
    EXPECT_EQ(c.field(), c.expected);
  }
}

TEST_F(RemoteConfig, AnUnreadableValueGivesItsDefaultAndOneWarningTheOthersAreCopied) {
  LogCapture log;
  remote->QueueFetch(ScriptedFetch::Succeeded({{"cf_count_view_get_ads_1", std::string("abc")},
                                               {"cf_count_view_get_ads_2", int64_t{9}}}));
  // The field's initial value and its default are both 2, so 77 goes in first: reading 2
  // afterwards proves that the default was written, not that the field was left alone.
  Config::COUNT_VIEW_GET_ADS_1 = 77;
  Run();
  EXPECT_EQ(Config::COUNT_VIEW_GET_ADS_1, 2);
  EXPECT_EQ(Config::COUNT_VIEW_GET_ADS_2, 9);
  EXPECT_EQ(log.Count("cf_count_view_get_ads_1", engine::log::Level::Warn), 1u);
  EXPECT_EQ(log.Count("values copied (1 from the server)"), 1u);
}

TEST_F(RemoteConfig, FailuresAreRetriedAtOnceAndTheThirdGivesUpOnce) {
  struct Case {
    const char* name;
    ScriptedFetch first;
  };
  // The throttled result names an end one hour ahead, yet all three attempts must finish inside
  // Run: it uses up one attempt like a plain failure and delays nothing.
  const Case cases[] = {
      {"three failures", ScriptedFetch::Failed()},
      {"a throttled fetch counts", ScriptedFetch::Throttled(std::chrono::system_clock::now() + std::chrono::hours(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    LogCapture log;
    remote->QueueFetch(c.first);
    remote->QueueFetch(ScriptedFetch::Failed());
    remote->QueueFetch(ScriptedFetch::Failed());
    // This result must stay unused: a fourth fetch would raise Fetches() to 4 and put 7 into
    // COUNT_VIEW_GET_ADS_1.
    remote->QueueFetch(ScriptedFetch::Succeeded({{"cf_count_view_get_ads_1", int64_t{7}}}));
    Run();
    EXPECT_EQ(remote->Fetches(), 3);
    EXPECT_EQ(log.Count("remote config: fetch failed (1 of 3)"), 1u);
    EXPECT_EQ(log.Count("remote config: fetch failed (3 of 3)"), 1u);
    EXPECT_EQ(log.Count("remote config: gave up after 3 failed fetches"), 1u);
    EXPECT_EQ(Config::COUNT_VIEW_GET_ADS_1, 2) << "nothing copied";
    EXPECT_TRUE(Config::InitedDetectUser) << "the ads started on the initial values";
    EXPECT_EQ(RemoteConfigLoader::countFailedFetch, 3);
  }
}

TEST_F(RemoteConfig, APendingFetchCallsNothing) {
  LogCapture log;
  remote->QueueFetch(ScriptedFetch::StillPending());
  // Run advances the game in steps of a thousandth of a second, far short of the six seconds after
  // which the ads start without a fetch, so no hand-over may have happened yet.
  Run();
  EXPECT_EQ(remote->Fetches(), 1);
  EXPECT_EQ(log.Count("remote config:"), 1u) << "only the defaults line";
  EXPECT_FALSE(Config::InitedDetectUser);
}

TEST_F(RemoteConfig, TheAdsStartAfterSixSecondsAndALateSuccessStillCopies) {
  LogCapture log;
  // While completions are held, each Release finishes only the stage reached so far, and the
  // SettleServices after it lets the loader make its next call, which is held in turn: defaults,
  // fetch, activation.
  remote->Hold(true);
  remote->QueueFetch(ScriptedFetch::Succeeded({{"cf_count_view_get_ads_2", int64_t{9}}}));
  MakeTracker();
  SettleServices();
  remote->Release();  // the defaults
  SettleServices();
  ASSERT_EQ(log.Count("remote config: defaults set"), 1u);
  EXPECT_FALSE(Config::InitedDetectUser);
  // The wait began during the SettleServices above, a little before this reading, so the lower
  // bound below accepts 0.06 seconds less than six.
  const double started = world->Time().time;
  while (!Config::InitedDetectUser) {
    world.Step(1, 0.05);
    ASSERT_LT(world->Time().time - started, 6.2);
  }
  EXPECT_GE(world->Time().time - started, 6.0 - 0.06);
  EXPECT_TRUE(Config::ACTIVE_CHECK_TYPE_USER) << "started on the initial values";
  // InitedDetectUser is already true here and cannot show a second set-up. The 4 exists only in
  // memory, so finding 5 later means the store was read again.
  Config::TYPE_USER_NOW = 4;  // the set-up reloads it from the store when it runs again

  remote->Release();  // the fetch
  SettleServices();
  remote->Release();  // the activation
  SettleServices();
  EXPECT_EQ(log.Count("values copied (1 from the server)"), 1u);
  EXPECT_EQ(Config::COUNT_VIEW_GET_ADS_2, 9);
  EXPECT_FALSE(Config::ACTIVE_CHECK_TYPE_USER);
  EXPECT_TRUE(Config::InitedDetectUser);
  EXPECT_EQ(Config::TYPE_USER_NOW, 5) << "the set-up ran once more";
  EXPECT_TRUE(Config::isActiveInter) << "segmentation now off: every format on";
}

TEST_F(RemoteConfig, HooksWithoutAnAdControllerAreSkippedWithOneLine) {
  LogCapture log;
  AdsController::ActiveWaitFetchConfig();
  AdsController::ActiveFetchConfigDone();
  EXPECT_EQ(log.Count("ActiveWaitFetchConfig skipped: no ad controller"), 1u);
  EXPECT_EQ(log.Count("ActiveFetchConfigDone skipped: no ad controller"), 1u);
  EXPECT_FALSE(Config::InitedDetectUser);
}

TEST_F(RemoteConfig, MenuTimeCounterAddsFiveSecondsEveryFiveSecondsBetweenLevels) {
  Make();
  Config::FirstCheckTypeUser();
  Config::AddCountLevelStartSum();
  Config::AddCountLevelLoseSum();  // the level ended: the counter runs
  // Twelve seconds hold the ticks at 5 and 10 but not the one at 15, so the count is 10.
  Seconds(12);
  EXPECT_EQ(Config::countTimeMenu, 10);
  Config::AddCountLevelStartSum();
  // Longer than one five-second period, so a repeat that outlived the level start would show up as
  // 5.
  Seconds(6);
  EXPECT_EQ(Config::countTimeMenu, 0);
  EXPECT_FALSE(controller->IsInvoking("countTimeMenu"));
}

}  // namespace

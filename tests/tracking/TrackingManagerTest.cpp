// The event tracker: retention values at start-up on a test calendar (Europe/Berlin rules), the
// level and ad events with and without the analytics service, and ad revenue.
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/tracking/TrackingFixture.h"
#include "tracking/AnalyticsRevenueAds.h"

namespace {

using namespace std::chrono;
using Lumo::Config;
using Lumo::TrackingManager;
using services::Parameter;
using testing_support::LogCapture;

// The tests drive a TrackingManager against recording services and a test calendar, then compare
// what reached analytics and attribution with what was left in prefs. Ready() brings a tracker
// past its analytics check; tests about the check itself call MakeTracker() directly, so they can
// set up the services first. Start-up sends user properties of its own, so most tests clear the
// analytics record before the calls they examine. Properties() reduces that record to name and
// value pairs in sending order.
class Tracking : public tracking_test::TrackingFixture {
 protected:
  /// A tracker whose analytics check has answered (available unless told otherwise).
  TrackingManager& Ready() {
    // The fetch result has to be queued before the tracker exists, because start-up may ask for it
    // while the services settle.
    remote->QueueFetch(services::ScriptedFetch::Succeeded());
    MakeTracker();
    SettleServices();
    return *tracker;
  }
  std::vector<std::pair<std::string, std::string>> Properties() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : analytics->Calls()) {
      // A userProperty call carries its value as the first parameter, as text; a call without one,
      // or with another type, throws here and fails the test.
      if (c.kind == "userProperty") out.emplace_back(c.name, std::get<std::string>(c.parameters.at(0).value));
    }
    return out;
  }
};

using Props = std::vector<std::pair<std::string, std::string>>;

// Each case plays two starts with a single tracker: Ready() is the first one, then the calendar
// moves and the two checks are called by hand.
TEST_F(Tracking, RetentionAndNewDayAcrossStarts) {
  struct Case {
    const char* name;
    year_month_day first;  // the first start
    year_month_day next;   // this start
    int nextHour;
    Props properties;      // set by this start
    bool newDay;
  };
  // retent_type is the distance in calendar days, while days_played counts the days with a start,
  // so it is 2 after any gap. In the next-year case the day of the year is 87 both times, so only
  // the year tells the days apart. In the last case the clocks go forward on 30 March: midnight to
  // midnight is 71 hours, which cut to whole days would give 2 instead of 3.
  const Case cases[] = {
      {"second start on the same day", 2025y / March / 28, 2025y / March / 28, 23, {}, false},
      {"three days later", 2025y / June / 2, 2025y / June / 5, 23, {{"retent_type", "3"}, {"days_played", "2"}}, true},
      {"same day of the next year", 2025y / March / 28, 2026y / March / 28, 23, {{"retent_type", "365"}, {"days_played", "2"}}, true},
      {"three calendar days across the clock change are 71 hours", 2025y / March / 28, 2025y / March / 31, 0,
       {{"retent_type", "3"}, {"days_played", "2"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls these two once per test, not per loop pass. Without them the second case
    // would find the first one's stored values and would no longer be a first start.
    TearDown();
    SetUp();
    calendar.SetLocal(c.first, 0);
    TrackingManager& t = Ready();
    EXPECT_EQ(Properties(), (Props{{"level", "1"}, {"retent_type", "0"}, {"days_played", "1"}})) << "first start";
    EXPECT_EQ(prefs->GetInt("cache_retent_game"), 0);
    // Drops the first start's properties, so the comparison below sees only what the second start
    // sets.
    analytics->Clear();
    calendar.SetLocal(c.next, c.nextHour);
    EXPECT_EQ(t.CheckNewDay(), c.newDay);
    t.CheckRetent();
    EXPECT_EQ(Properties(), c.properties);
    EXPECT_EQ(prefs->GetInt("count_day_active"), c.newDay ? 2 : 1);
    // The stored year follows the current start even when no new day is counted.
    EXPECT_EQ(prefs->GetInt("year_check_active"), static_cast<int>(c.next.year()));
  }
}

TEST_F(Tracking, FirstOpenIsTheFileTimeOfLocalMidnight) {
  calendar.SetLocal(2025y / March / 28, 15);
  Ready();
  // File time counts 100-nanosecond ticks from 1601-01-01 UTC. This value is 23:00 UTC on 27
  // March, which is 00:00 on 28 March in Berlin, an hour ahead of UTC at that date; the 15:00 of
  // the start is not in it.
  EXPECT_EQ(prefs->GetString("time_first_open_game"), "133875900000000000");
  // Day of the year, with 1 January as 1: 31 + 28 + 28 = 87.
  EXPECT_EQ(prefs->GetInt("day_check_active"), 87);
}

TEST_F(Tracking, AFirstOpenThatIsNotANumberGivesRetentionZeroOnceAndIsKept) {
  LogCapture log;
  // Stored before the tracker is made, so start-up finds a first open already there and has to
  // read it.
  prefs->SetString("time_first_open_game", "soon");
  Ready();
  EXPECT_EQ(prefs->GetString("time_first_open_game"), "soon");
  EXPECT_EQ(log.Count("time_first_open_game is not a number", engine::log::Level::Error), 1u);
  // The level property sent on a first start is absent here, because a first open was already
  // stored.
  EXPECT_EQ(Properties(), (Props{{"retent_type", "0"}, {"days_played", "1"}}));
}

// Losing and replaying share one failure count per level: the loss makes it 1 for level 7 and the
// replay makes it 2. Level 301 sends level_fail alone, without a check_level_Lose event, so the
// numbered events do not cover every level.
TEST_F(Tracking, LevelEventsCountFailuresPerLevel) {
  TrackingManager& t = Ready();
  analytics->Clear();
  t.LogLevelLose(7, 0);
  t.LogLevelReplay(7, 0);
  t.LogLevelReplay(301, 0);
  EXPECT_EQ(analytics->EventNames(),
            (std::vector<std::string>{"check_level_Lose_7", "level_fail", "check_level_Lose_7", "level_fail", "level_fail"}));
  const auto fails = analytics->Events("level_fail");
  EXPECT_EQ(fails[0].parameters, (std::vector<Parameter>{{"level", "7"}, {"failcount", int64_t{1}}, {"level_str", "level_7"}}));
  EXPECT_EQ(fails[1].parameters[1], (Parameter{"failcount", int64_t{2}}));
  EXPECT_EQ(analytics->Events("check_level_Lose_7")[0].parameters,
            (std::vector<Parameter>{{"time", int64_t{0}}, {"failcount", int64_t{1}}}));
  EXPECT_EQ(prefs->GetInt("level_fail_count_7"), 2);
  // The two sums run across levels and stay separate: one loss, and two replays counted as quits
  // (levels 7 and 301).
  EXPECT_EQ(prefs->GetInt("qon_count_level_lose_sum"), 1);
  EXPECT_EQ(prefs->GetInt("qon_count_level_quit_sum"), 2);
}

TEST_F(Tracking, LevelStartAndWin) {
  TrackingManager& t = Ready();
  analytics->Clear();
  t.LogLevelStart(5);
  t.LogLevelWin(5, 40);
  // Winning a lower level after a higher one still sends level_complete, but must not send the
  // level property again or lower the stored progress from 5 to 3.
  t.LogLevelWin(3, 10);
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"checkpoint_level_5", "level_start", "level_complete", "level_complete"}));
  EXPECT_EQ(analytics->Events("level_start")[0].parameters, (std::vector<Parameter>{{"level", "5"}, {"level_str", "level_5"}}));
  EXPECT_EQ(Properties(), (Props{{"level", "1"}})) << "currLevel + 1, once for the higher level";
  EXPECT_EQ(prefs->GetInt("curr_level_complete"), 5);
  EXPECT_EQ(prefs->GetInt("level_best"), 5);
}

TEST_F(Tracking, BeforeAnalyticsIsReadyOnlyAttributionAndCountersMove) {
  // Held before the tracker is made, so its analytics check stays unanswered until Release().
  // Ready() would not do here, since it settles the services.
  analytics->Hold(true);
  TrackingManager& t = MakeTracker();
  t.LogShowReward("Shield_PopUp", 0);
  t.LogLevelStart(2);
  EXPECT_EQ(attribution->EventNames(), (std::vector<std::string>{"af_rewarded_show"}));
  EXPECT_EQ(analytics->Count("event"), 0);
  // The stored counter moves although the level_start event could not be sent.
  EXPECT_EQ(prefs->GetInt("qon_count_level_start_sum"), 1);
  analytics->Release();
  SettleServices();
  t.LogShowReward("Shield_PopUp", 0);
  EXPECT_EQ(analytics->Events("rv_show").at(0).parameters,
            (std::vector<Parameter>{{"level", "0"}, {"placement", "Shield_PopUp"}, {"level_str", "level_0"}}));
}

TEST_F(Tracking, AdEventsGoToTheirServices) {
  TrackingManager& t = Ready();
  analytics->Clear();
  t.LogRewarded("Fly_Normal", 0);
  t.LogShowInter("Lose_Panel", 0);
  t.LogInterDisplayed();
  t.LogAppOpenDisplayed();
  t.LogBannerDisplayed();
  t.LogCallShowInter();
  // Both lists are compared whole and in order, so an event sent twice or to the wrong service
  // fails the test. The displayed events appear only on the attribution side.
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"rewarded_video_show", "interstitial_show"}));
  EXPECT_EQ(attribution->EventNames(),
            (std::vector<std::string>{"af_inters_show", "af_inters_displayed", "af_appopen_displayed", "af_banner_displayed"}));
}

TEST_F(Tracking, ValueAdsSendsBothImpressionEventsAndTheRevenueRecord) {
  TrackingManager& t = Ready();
  analytics->Clear();
  t.LogValueAds("mediation", "NetA", "unit-1", "REWARDED", 0.0125, "USD", "Shield_PopUp", "DE", "np", "cr");
  // Both impression events carry exactly these six. The placement is left out here and appears
  // only in the revenue record's extra values.
  const std::vector<Parameter> six{{"ad_platform", "mediation"}, {"ad_source", "NetA"},  {"ad_unit_name", "unit-1"},
                                   {"ad_format", "REWARDED"},    {"value", 0.0125},      {"currency", "USD"}};
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"ad_impression", "ad_impression_abi"}));
  EXPECT_EQ(analytics->Events("ad_impression")[0].parameters, six);
  EXPECT_EQ(analytics->Events("ad_impression_abi")[0].parameters, six);
  // An assertion that ends the test, because the next line reads element 0.
  ASSERT_EQ(attribution->Revenues().size(), 1u);
  const services::AdRevenue r = attribution->Revenues()[0];
  EXPECT_EQ(r.network, "NetA");
  EXPECT_EQ(r.mediation, "mediation");
  EXPECT_EQ(r.revenue, 0.0125);
  EXPECT_EQ(r.currency, "USD");
  // The extra values are texts, so the revenue appears as "0.0125" here and as a number in
  // r.revenue.
  EXPECT_EQ(r.extra, (services::StringMap{{"ad_platform", "mediation"}, {"ad_source", "NetA"}, {"ad_unit_name", "unit-1"},
                                          {"ad_format", "REWARDED"}, {"placement", "Shield_PopUp"}, {"value", "0.0125"},
                                          {"currency", "USD"}}));
}

TEST_F(Tracking, UnavailableAnalyticsStillStartsTheAdsAfterSixSeconds) {
  LogCapture log;
  // Set before the tracker is made, so that its first check already gets this answer.
  analytics->SetStatus(services::DependencyStatus::UnavailableMissing);
  MakeTracker();
  SettleServices();
  EXPECT_EQ(log.Count("analytics: unavailable"), 1u);
  EXPECT_EQ(log.Count("unavailableMissing", engine::log::Level::Error), 1u);
  EXPECT_EQ(analytics->Count("userId"), 1);
  EXPECT_EQ(remote->Fetches(), 0) << "no remote configuration without analytics";
  // Just past the six-second wait, after which the flag has to be set even without analytics.
  Seconds(6.1);
  EXPECT_TRUE(Config::InitedDetectUser);
  tracker->LogLevelStart(1);
  EXPECT_EQ(analytics->Count("event"), 0);
}

TEST_F(Tracking, ASecondTrackerRemovesItself) {
  TrackingManager& first = MakeTracker();
  auto* second = world->CreateNode("Tracking2")->AddComponent<TrackingManager>();
  // Gives the second tracker time to remove itself. From here on its pointer is only compared,
  // never followed, as the component may be gone.
  world.Step(2, 0.001);
  EXPECT_EQ(&TrackingManager::instance(), &first);
  EXPECT_NE(second, &TrackingManager::instance());
}

TEST_F(Tracking, CurrencyTotalsAreStoredAndReported) {
  Ready();
  analytics->Clear();
  Config::AddGoldEarn(30, "chest");
  Config::AddGoldSpent(12, "shop");
  // One hint on level 4: the amount goes to the total, the level into use_hint and into the item
  // name of the spend.
  Config::AddHintSpent(1, 4);
  EXPECT_EQ(Config::GetTotal("gold_earn"), 30);
  EXPECT_EQ(Config::GetTotal("hint_spent"), 1);
  EXPECT_EQ(analytics->Count("earnVirtualCurrency", "gold"), 1);
  EXPECT_EQ(analytics->Events("use_hint").at(0).parameters, (std::vector<Parameter>{{"level", "4"}, {"level_str", "level_4"}}));
  const auto spends = analytics->Calls();
  // The hint's spend is the last call recorded, so it comes after the use_hint event.
  EXPECT_EQ(spends.back().kind, "spendVirtualCurrency");
  EXPECT_EQ(spends.back().parameters.at(1), (Parameter{"itemName", "level_4"}));
  EXPECT_TRUE(Config::GetSound());
  EXPECT_FALSE(Config::GetMusic());
}

TEST_F(Tracking, RevenueThresholdsSendEveryFifthAndTenthImpression) {
  Ready();
  analytics->Clear();
  Lumo::ImpressionData data{"DE", "NetA", "unit-1", "Shield_PopUp", 0.5, "REWARDED"};
  // At 0.5 each, the five-step event goes out at impressions 5 and 10 and the ten-step event at
  // 10, after the five-step one. Its value is the sum 10 * 0.5 = 5.0, which binary fractions hold
  // exactly.
  for (int i = 0; i < 10; ++i) Lumo::AnalyticsRevenueAds::SendEventAdsThreshold(data);
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"ad_impression_threshold_5", "ad_impression_threshold_5",
                                                                "ad_impression_threshold_10"}));
  EXPECT_EQ(*analytics->Events("ad_impression_threshold_10")[0].Find("value"), services::ParameterValue{5.0});
  // The count starts again from zero once the ten-step event is sent.
  EXPECT_EQ(prefs->GetInt("NumberShowAdsThre10"), 0);
}

}  // namespace

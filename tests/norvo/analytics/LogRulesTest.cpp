// The rules each log kind applies at construction and at sending, and the counters they keep.
#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/analytics/NFunnelLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NPropertyLog.h"
#include "norvo/analytics/NResourceLog.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/analytics/NSessionLog.h"
#include "tests/norvo/analytics/LogFixture.h"

namespace {

using namespace norvo;
using namespace std::chrono_literals;
using norvo::NLogLevel;

class LogRulesTest : public norvo_test::LogFixture {
 protected:
  // Returns the i-th log sent to the main queue, in sending order, or null when there are too few
  // or the log is of another kind. The failed expectation does not stop the test, so the bound is
  // tested again before indexing.
  template <class L>
  std::shared_ptr<L> SentAt(size_t i) {
    auto sent = outlet->Main();
    EXPECT_LT(i, sent.size());
    return i < sent.size() ? std::dynamic_pointer_cast<L>(sent[i]) : nullptr;
  }
  static std::string Str(const NRecord& r, const char* key) {
    const NValue* v = r.Find(key);
    // The marker text keeps a missing key apart from an empty string, which is a legal value for
    // some fields.
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<absent or not a string>";
  }
  static int64_t Int(const NRecord& r, const char* key) {
    const NValue* v = r.Find(key);
    // An absent key, or a value held as another type than int64_t, gives -999, a number none of
    // the tests expect.
    return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : -999;
  }
};

// The id is taken at construction: none of these logs is sent. Both ad logs draw on one counter
// despite their different types, and the level log has its own.
TEST_F(LogRulesTest, ApiIdCountsPerEventFromZero) {
  const NAdLog first(AdType::Reward, "a");
  const NAdLog second(AdType::Banner, "b");
  const NLevelLog level(1, "default", LevelStatus::Start, 0s);
  const NFunnelLog funnel("f", "a", 0);
  const NFilteredFunnelLog filtered("g", "a", 0);
  EXPECT_EQ(first.apiId, 0);
  EXPECT_EQ(first.typeCount, 1);
  EXPECT_EQ(second.apiId, 1);
  EXPECT_EQ(level.apiId, 0);
  EXPECT_EQ(funnel.apiId, 0);
  EXPECT_EQ(filtered.apiId, 1);  // both funnel kinds share the funnel event
  // The pool holds the last id given out, here 1 after ids 0 and 1, not the next one.
  EXPECT_EQ(NDataPool::Instance().GetOrDefault<int32_t>("n_sdk_ads_dataapp_id", -1), 1);
}

TEST_F(LogRulesTest, ApiIdContinuesFromTheStoredValue) {
  NDataPool::Instance().Save("n_sdk_level_dataapp_id", 41);
  EXPECT_EQ(NLevelLog(1, "default", LevelStatus::Start, 0s).apiId, 42);
  NDataPool::Instance().Save("n_sdk_level_dataapp_id", std::string("not a number"));
  EXPECT_EQ(NLevelLog(1, "default", LevelStatus::Start, 0s).apiId, 0);  // unreadable counts as absent
}

TEST_F(LogRulesTest, RewardAfterTwoRewardedAndOneInterstitial) {
  NAdLog(AdType::Reward, "a");
  NAdLog(AdType::Interstitial, "b");
  NAdLog(AdType::Reward, "c");
  NAdLog(AdType::Banner, "d");
  const NAdLog log(AdType::Reward, "e");
  // The reward and interstitial counts cover the ads before this log: "a" and "c" make 2, "b"
  // makes 1. The other two include the log itself: adCount is 2 + 1 + 1 = 4, and typeCount is 3 as
  // this is the third rewarded ad.
  EXPECT_EQ(log.rewardAdCount, 2);
  EXPECT_EQ(log.interAdCount, 1);
  EXPECT_EQ(log.adCount, 4);
  EXPECT_EQ(log.typeCount, 3);
  EXPECT_EQ(NAdLog(AdType::Banner, "f").adCount, 4);  // a banner adds nothing to adCount
}

TEST_F(LogRulesTest, AdLifetimeValueGivenBecomesTheStoredOne) {
  EXPECT_FALSE(NAdLog(AdType::Banner, "a").ToDictionary().Contains("adLtv"));
  // Constructing the log is enough to store the value. Until one has been given, the key is left
  // out of the record.
  NAdLog(AdType::Banner, "a", std::nullopt, 1.25);
  const NRecord later = NAdLog(AdType::Banner, "b").ToDictionary();
  ASSERT_TRUE(later.Contains("adLtv"));
  EXPECT_EQ(std::get<double>(*later.Find("adLtv")), 1.25);
}

TEST_F(LogRulesTest, NegativeRevenueAndAmountAreSentAsZeroWithOneReport) {
  const NAdLog ad(AdType::Reward, "a", "p", "c", -0.5, "n", "m");
  EXPECT_EQ(ad.adRev, 0.0);
  EXPECT_EQ(Count(NLogLevel::Error, "Dwh Log invalid field: the value of field adRev of Log must be non-negative, input value '-0.5'"), 1u);

  const NResourceLog resource(FlowType::Source, "t", "coin", "id", -5);
  EXPECT_EQ(resource.amount, 0);
  EXPECT_EQ(Int(resource.ToDictionary(), "amount"), 0);
  EXPECT_EQ(Count(NLogLevel::Error, "field amount of sourceLog must be non-negative, input value '-5'"), 1u);

  const NInAppLog inApp("p", *Decimal::Parse("-1.50"), "USD", "w", "t", std::nullopt);
  EXPECT_EQ(inApp.localizedPrice, Decimal(0));
  // The price given as -1.50 is reported as -1.5, since a decimal's text drops trailing zeros.
  EXPECT_EQ(Count(NLogLevel::Error, "field localizedPrice of AppLog must be non-negative, input value '-1.5'"), 1u);
  // One report per bad field: building the resource record above did not repeat its report.
  EXPECT_EQ(Count(NLogLevel::Error, "must be non-negative"), 3u);
}

TEST_F(LogRulesTest, DebugLineListsTheConstructorArguments) {
  EXPECT_EQ(BaseNorvoLog::ParamsLine("NAdLog", {"Reward", "Button_Jetpack", "12"}), "NAdLog : [ Reward | Button_Jetpack | 12 ]");
  EXPECT_EQ(BaseNorvoLog::ParamsLine("NRetentionLog", {}), "NRetentionLog : [ ]");
  NAdLog(AdType::Reward, "Button_Jetpack", "p", "c", 0.1, "n", "m", 12);
  // The line shows type, place, level and lifetime value. The level 12 comes from the long form's
  // arguments, the lifetime value was not given and prints as null, and the revenue details do not
  // appear.
  EXPECT_EQ(Count(NLogLevel::Info, "NAdLog : [ Reward | Button_Jetpack | 12 | null ]"), 1u);
  EXPECT_EQ(Count(NLogLevel::Info, "NAdLog : ["), 1u);  // the nine-argument form writes the four-argument line
}

TEST_F(LogRulesTest, InAppDebugLineMasksTokenAndTransactionId) {
  NInAppLog("gems", *Decimal::Parse("0.99"), "EUR", "shop", "GPA.1234-5678", "secret-token", 3, "card");
  const auto lines = Lines();
  // The two masked places are the transaction id and the token. They stay in the line, so its
  // argument positions are unchanged.
  EXPECT_EQ(Count(NLogLevel::Info, "<color=#35adcf> NInAppLog : [ gems | 0.99 | EUR | shop | *** | *** | 3 ] </color>"), 1u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.text.find("GPA.1234"), std::string::npos);
    EXPECT_EQ(l.text.find("secret-token"), std::string::npos);
  }
}

TEST_F(LogRulesTest, FourArgumentAdLogLeavesOutRevenueKeys) {
  const NRecord four = NAdLog(AdType::Reward, "a").ToDictionary();
  for (const char* key : {"adRev", "adPrecision", "adCountry", "adNetwork", "adMediation", "currentLevel", "adLtv"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(four.Contains(key));
  }
  // A revenue of zero is still a value and keeps its key, while a network that was not given loses
  // its key.
  const NRecord nine = NAdLog(AdType::Reward, "a", std::nullopt, std::nullopt, 0.0, std::nullopt, std::nullopt).ToDictionary();
  EXPECT_TRUE(nine.Contains("adRev"));
  EXPECT_FALSE(nine.Contains("adNetwork"));
}

// The outcome depends on what earlier logs left in the store, so each log is built and sent before
// the next one is made.
TEST_F(LogRulesTest, LevelFailPassFailBecomesReplayFailWithFailCounts) {
  NLevelLog(5, "default", LevelStatus::Fail, 10s).Send();
  NLevelLog(5, "default", LevelStatus::Pass, 20s).Send();
  NLevelLog(5, "default", LevelStatus::Fail, 30s).Send();
  // The second fail follows a pass of the same level and so becomes ReplayFail. The fail count
  // goes 1, 1, 2: the pass carries the count along without raising it.
  const LevelStatus statuses[] = {LevelStatus::Fail, LevelStatus::Pass, LevelStatus::ReplayFail};
  const int32_t fails[] = {1, 1, 2};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto log = SentAt<NLevelLog>(i);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, statuses[i]);
    EXPECT_EQ(log->failCount, fails[i]);
    EXPECT_EQ(Str(log->ToDictionary(), "status$"), LevelStatusName(statuses[i]));
    // Before the first pass there is no passed level to report, so the check starts with the
    // second log.
    if (i > 0) {
      EXPECT_GE(Int(log->ToDictionary(), "level$"), 5);
    }
  }
  EXPECT_EQ(NPlayerInfoRepo::MaxPassedLevel(), 5);
  // The pass is remembered per level and difficulty, as a time in whole seconds: 1773172800000 ms
  // becomes 1773172800.
  EXPECT_EQ(NDataPool::Instance().GetOrDefault<int64_t>("HasPassedLevel_5_Difficulty_default", 0), kNow / 1000);
  NLevelLog(5, "default", LevelStatus::Pass, 1s).Send();
  // A pass after an earlier pass is a replay too; the fail in between does not clear the mark.
  EXPECT_EQ(SentAt<NLevelLog>(3)->status, LevelStatus::ReplayPass);
}

TEST_F(LogRulesTest, LevelStartsCountPlaysPerLevelId) {
  NLevelLog(12, "default", LevelStatus::Start, 0s).Send();
  NLevelLog(12, "default", LevelStatus::Start, 0s).Send();
  NLevelLog(12, "hard", LevelStatus::Start, 0s).Send();
  EXPECT_EQ(SentAt<NLevelLog>(0)->playCount, 1);
  EXPECT_EQ(SentAt<NLevelLog>(1)->playCount, 2);
  // The difficulty is part of the level id, so level 12 on "hard" starts its own count at 1.
  EXPECT_EQ(SentAt<NLevelLog>(2)->playCount, 1);
  EXPECT_EQ(NLevelLog(12, "default", LevelStatus::Start, 0s).LevelId(), "12_Difficulty_default");
  // Durations are cut to whole seconds, not rounded: 2999 ms gives 2.
  EXPECT_EQ(NLevelLog(1, "d", LevelStatus::Start, 2999ms).duration, 2);
}

TEST_F(LogRulesTest, FunnelStepOutOfOrderIsReportedAndOnlyTheFilteredLogDrops) {
  NFunnelLog("tutorial", "go", 0).Send();
  NFunnelLog("tutorial", "jump", 2).Send();
  // Step 2 comes straight after step 0, so step 1 is missing. The plain log reports this but is
  // still sent, and its step is marked as joined under the funnel name followed by the priority,
  // "tutorial2".
  EXPECT_EQ(Count(NLogLevel::Error, "Dwh Log invalid logic : Funnel tutorial not created in order in this device instance"), 1u);
  EXPECT_EQ(outlet->Main().size(), 2u);
  EXPECT_TRUE(NDataPool::Instance().HasKey("tutorial2"));

  NFilteredFunnelLog filtered("shop", "buy", 2);
  // The filtered log is judged at construction; Send then drops it and the queue stays at 2.
  EXPECT_FALSE(filtered.logValid);
  filtered.Send();
  EXPECT_EQ(outlet->Main().size(), 2u);
  // A rejected step leaves no mark behind, neither for itself nor for step 0, so it does not count
  // as joined later.
  EXPECT_FALSE(NDataPool::Instance().HasKey("shop2"));
  EXPECT_FALSE(NDataPool::Instance().HasKey("shop0"));
  EXPECT_EQ(Count(NLogLevel::Error, "Funnel shop not created in order in this device instance, this log won't be sent to server"), 1u);
}

TEST_F(LogRulesTest, RepeatedFunnelStepKeepsTheFirstTimeAndDropsTheFilteredLog) {
  NFunnelLog("tutorial", "go", 0).Send();
  const auto firstMark = NDataPool::Instance().GetOrDefault<std::string>("tutorial0", "");
  // An hour passes so that a rewritten mark would hold a different time from the first.
  Advance(3'600'000);
  NFunnelLog("tutorial", "go", 0).Send();
  EXPECT_EQ(outlet->Main().size(), 2u);
  EXPECT_EQ(NDataPool::Instance().GetOrDefault<std::string>("tutorial0", ""), firstMark);
  EXPECT_EQ(Count(NLogLevel::Error, "Dwh Log invalid logic : This device already joined the funnel tutorial of the priority 0"), 1u);

  NFilteredFunnelLog("shop", "open", 0).Send();
  NFilteredFunnelLog("shop", "open", 0).Send();
  // Of the two filtered logs just the first is queued: 2 plain logs and 1 filtered one make 3.
  EXPECT_EQ(outlet->Main().size(), 3u);
}

TEST_F(LogRulesTest, FunnelDayIsTheLocalDateOfTheFirstStep) {
  const NFunnelLog first("tutorial", "go", 0);
  Advance(2 * 86'400'000);
  const NFunnelLog later("tutorial", "next", 1);
  const std::string expected = NDateTime::Local(kNow).DateString();
  EXPECT_EQ(first.funnelDay, expected);
  // The first log was never sent, so the step's time must have been stored when it was
  // constructed. The later log is made two days on and still carries the first date.
  EXPECT_EQ(later.funnelDay, expected);
  // A funnel entered past step 0 dates from today's local midnight.
  const NFunnelLog skipped("shop", "open", 1);
  EXPECT_EQ(skipped.funnelDay, NDateTime::Local(Now()).DateString());
}

TEST_F(LogRulesTest, InAppWithoutCurrencyIsUsdAndFirstPurchaseIsRemembered) {
  NPlayerInfoRepo::SetMaxPassedLevel(3);
  const NInAppLog first("gems", *Decimal::Parse("0.99"), "", "shop", "t1", std::nullopt);
  EXPECT_EQ(first.isoCurrencyCode, "USD");
  EXPECT_EQ(Count(NLogLevel::Error, "Dwh Log invalid field: Null or empty currency code of InAppLog, considering it as USD"), 1u);
  EXPECT_EQ(first.inAppCount, 1);
  EXPECT_EQ(first.ltvIsoCurrencyCode, "USD");
  EXPECT_EQ(first.inAppLtv.ToString(), "0.99");

  // Level and date both change before the second purchase, so the record shows whether the facts
  // of the first one were kept: level 3 and the earlier day, not level 8 and the day after.
  NPlayerInfoRepo::SetMaxPassedLevel(8);
  Advance(86'400'000);
  const NInAppLog second("gems", *Decimal::Parse("2.5"), "USD", "shop", "t2", std::nullopt);
  EXPECT_EQ(second.inAppCount, 2);
  EXPECT_EQ(second.maxInApp.ToString(), "2.5");
  const NRecord record = second.ToDictionary();
  EXPECT_EQ(Int(record, "firstIapLevel"), 3);
  EXPECT_EQ(Str(record, "firstIapDay"), NDateTime::Utc(kNow).DateString());
}

TEST_F(LogRulesTest, PurchaseTotalsAreExactDecimals) {
  NInAppLog("a", *Decimal::Parse("0.1"), "EUR", "shop", "t1", std::nullopt);
  const NInAppLog second("b", *Decimal::Parse("0.2"), "EUR", "shop", "t2", std::nullopt);
  // Adding 0.1 and 0.2 as binary doubles would give 0.30000000000000004.
  EXPECT_EQ(second.inAppLtv.ToString(), "0.3");
  EXPECT_EQ(second.maxInApp.ToString(), "0.2");
  // The comma in the searched text marks the end of the number, so a longer value such as
  // 0.30000000000000004 would not match. The missing quotes show that it is written as a JSON
  // number.
  EXPECT_NE(second.ToDictionary().ToJson().find(R"("inAppLtv":0.3,)"), std::string::npos);
  EXPECT_NE(NAdLog(AdType::Banner, "a").ToDictionary().ToJson().find(R"("inAppLtv":0.3,)"), std::string::npos);
}

TEST_F(LogRulesTest, PurchaseTotalsKeepEveryDigitFromThePriceToTheStoredSummary) {
  const NInAppLog big("a", *Decimal::Parse("12345678901234567.89"), "EUR", "shop", "t1", std::nullopt);
  const std::string first = big.ToDictionary().ToJson();
  EXPECT_NE(first.find(R"("localizedPrice":12345678901234567.89,)"), std::string::npos) << first;
  EXPECT_NE(first.find(R"("inAppLtv":12345678901234567.89,"maxInApp":12345678901234567.89,)"), std::string::npos) << first;
  const NInAppLog cent("b", *Decimal::Parse("0.01"), "EUR", "shop", "t2", std::nullopt);
  // The sum is 12345678901234567.90 and prints without its last zero. The maximum stays at .89, as
  // it is the largest single purchase and not the total.
  EXPECT_EQ(cent.inAppLtv.ToString(), "12345678901234567.9");
  EXPECT_EQ(cent.maxInApp.ToString(), "12345678901234567.89");
  // The next launch reads the summary back from the data pool.
  NPlayerInfoRepo::Reset();
  const std::string later = NAdLog(AdType::Banner, "a").ToDictionary().ToJson();
  EXPECT_NE(later.find(R"("inAppLtv":12345678901234567.9,"maxInApp":12345678901234567.89,)"), std::string::npos) << later;
}

TEST_F(LogRulesTest, PurchaseSummaryStoredByEarlierVersionsStillLoads) {
  // Earlier versions kept the amounts as binary numbers: 0.1 + 0.2 stored as 0.30000000000000004.
  NDataPool::Instance().Save(NPlayerInfoRepo::InApp::kLtv,
                             nlohmann::json{{"EUR", {{"count", 2}, {"isoCurrencyCode", "EUR"}, {"max", 0.2}, {"total", 0.1 + 0.2}}}});
  // The repository must forget its loaded summary, or the one saved above would not be read.
  NPlayerInfoRepo::Reset();
  const NAdLog ad(AdType::Banner, "a");
  EXPECT_EQ(ad.inAppLtv.ToString(), "0.3");
  EXPECT_EQ(ad.maxInApp.ToString(), "0.2");
  EXPECT_EQ(ad.ltvIsoCurrencyCode, "EUR");
  const NInAppLog third("c", *Decimal::Parse("0.15"), "EUR", "shop", "t3", std::nullopt);
  // Adding 0.15 to the loaded total gives exactly 0.45, so the binary remainder was removed on
  // loading and not just hidden when printed. The maximum stays 0.2 because 0.15 is smaller.
  EXPECT_EQ(third.inAppLtv.ToString(), "0.45");
  EXPECT_EQ(third.maxInApp.ToString(), "0.2");
}

TEST_F(LogRulesTest, EventLogWithoutParametersHasNullParams) {
  const NRecord empty = NEventLog("e", nlohmann::ordered_json::object()).ToDictionary();
  ASSERT_TRUE(empty.Contains("paramsStr"));
  // Here the key stays with a null value, unlike the optional ad fields, which are left out when
  // not given. An empty object and a null give the same result.
  EXPECT_TRUE(IsNull(*empty.Find("paramsStr")));
  EXPECT_TRUE(IsNull(*NEventLog("e", nullptr).ToDictionary().Find("paramsStr")));
  // Parameters keep the order in which they were passed, so b comes before a, and the text has no
  // spaces.
  EXPECT_EQ(NEventLog("e", {{"b", 1}, {"a", "x"}}).paramsStr, R"({"b":1,"a":"x"})");
}

TEST_F(LogRulesTest, SessionLogsAddUpTheModeTotal) {
  const NSessionLog first("USER_TOTAL_TIME", 40s);
  const NSessionLog second("USER_TOTAL_TIME", 20900ms);
  const NSessionLog other("arena", 5s);
  EXPECT_EQ(first.modeTotalTime, 40);
  // Session times are cut to whole seconds, so 20900 ms counts as 20 and the total for this mode
  // becomes 40 + 20 = 60. The other mode has its own total.
  EXPECT_EQ(second.sessionTime, 20);
  EXPECT_EQ(second.modeTotalTime, 60);
  EXPECT_EQ(other.modeTotalTime, 5);
  EXPECT_EQ(NDataPool::Instance().GetOrDefault<int64_t>("Session_Total_USER_TOTAL_TIME", 0), 60);
}

TEST_F(LogRulesTest, InstallDayIsTheUtcDateOfLocalMidnightOfTheFirstLogin) {
  const NRecord r = NRetentionLog(NDateTime::Local(kNow)).ToDictionary();
  const NDateTime localMidnight = NDateTime::Local(kNow).StartOfDay();
  // This comparison holds in whatever time zone the machine uses; the fixed dates below are
  // checked just where the offset makes them known. At UTC+7, for example, local midnight of the
  // 11th is 17:00 UTC on the 10th.
  EXPECT_EQ(Str(r, "installDay$"), NDateTime::Utc(localMidnight.unixMillis).DateString());
  const int32_t offset = NDateTime::Local(kNow).offsetMinutes;
  // At 20:00 UTC on the 10th: east of UTC+4 the local date is the 11th, whose midnight is still
  // the 10th in UTC; in UTC it is the 10th itself.
  if (offset > 4 * 60) {
    EXPECT_EQ(Str(r, "installDay$"), "2026-03-10");
    EXPECT_EQ(Str(r, "localDate"), "2026-03-11");
  }
  if (offset == 0) {
    EXPECT_EQ(Str(r, "installDay$"), "2026-03-10");
  }
  EXPECT_EQ(Str(r, "localDate"), NDateTime::Local(kNow).DateString());
}

TEST_F(LogRulesTest, AbTestFieldsComeFromTheStoredAnswer) {
  // With no test values the value string is empty, not null, so the key is there.
  const NRecord none = NAdLog(AdType::Banner, "a").ToDictionary();
  EXPECT_EQ(Str(none, "abTestingValue$"), "");
  EXPECT_FALSE(none.Contains("abTestingVariable$"));
  StoreAnswer({{"runningAbTesting", "price_test"},
               {"abTestingFields", {"b", "a"}},
               {"configs", {{"a", 1}, {"b", "x"}, {"c", true}}}});
  const NRecord with = NAdLog(AdType::Banner, "a").ToDictionary();
  EXPECT_EQ(Str(with, "abTestingVariable$"), "price_test");
  // The pairs follow the order of abTestingFields, not of configs, so b comes before a. They are
  // joined by underscores, and c is left out because the list does not name it.
  EXPECT_EQ(Str(with, "abTestingValue$"), "b:x_a:1");
}

TEST_F(LogRulesTest, TestSwitchAlsoQueuesForTheTestCollector) {
  NAdLog(AdType::Banner, "a").Send();
  outlet->testing = true;
  NAdLog(AdType::Banner, "b").Send();
  // The test queue comes in addition to the main one: both logs are in main, and just the one sent
  // after the switch is in test.
  EXPECT_EQ(outlet->Main().size(), 2u);
  ASSERT_EQ(outlet->Test().size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<NAdLog>(outlet->Test()[0])->adWhere, "b");
}

TEST_F(LogRulesTest, LogsSentBeforeATransportAttachesAreHandedOver) {
  // With no transport attached, logs that are sent are held until one is.
  NLogOutlet::Attach(nullptr);
  for (int i = 0; i < 103; ++i) NAdLog(AdType::Banner, std::to_string(i)).Send();
  auto later = std::make_shared<norvo_test::RecordingOutlet>();
  NLogOutlet::Attach(later);
  const auto sent = later->Main();
  ASSERT_EQ(sent.size(), NLogOutlet::kHeldLimit);
  // 103 logs were sent and the first one kept is "2", so "0" and "1" were dropped: when the limit
  // is reached the oldest go first. The rest arrive in sending order, already during Attach.
  EXPECT_EQ(std::dynamic_pointer_cast<NAdLog>(sent.front())->adWhere, "2");
  EXPECT_EQ(std::dynamic_pointer_cast<NAdLog>(sent.back())->adWhere, "102");
}

}  // namespace

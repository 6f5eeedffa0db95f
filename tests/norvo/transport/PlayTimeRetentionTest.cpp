// Play time between resumes and retention days, on the host's injected clock.
#include <gtest/gtest.h>

#include "norvo/NorvoApp.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/analytics/NSessionFacts.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NorvoMain.h"
#include "norvo/transport/NorvoTransport.h"
#include "norvo/transport/PlayTimeCheckService.h"
#include "norvo/transport/RetentionCheckService.h"
#include "tests/norvo/transport/TransportFixture.h"

namespace norvo_test {
namespace {

using Json = nlohmann::json;
using norvo::PlayTimeCheckService;
using norvo::RetentionCheckService;

// Checks play time and retention by moving the host's clock and relaunching on the same stored
// data. Session records are posted one by one at a game stop, from threads that must be joined
// before the result is read. Retention logs go through the send queue and are found in the batches
// or in the queue itself. Retention sends wait for a successful initialisation, so the helpers
// boot, initialise, run frames and flush in that order.
constexpr int64_t kDay = 86'400'000;

class PlayTimeTest : public TransportTest {
 protected:
  PlayTimeTest() {
    server.SetHandler([](const testing_support::RecordedRequest& request) {
      testing_support::HttpsReply reply;
      // Single posts and batches are judged by different success replies, so the handler picks the
      // reply by path.
      reply.body = request.path == kBatchPath ? kBatchReply : "Request processed successfully.";
      return reply;
    });
  }

  /// Boots with an initialisation that succeeds, so retention sends may run, and posts what
  /// was queued.
  void BootInitialised() {
    Boot();
    norvo::NorvoMain::Init({});
    Frames(3);
    // Posts at once what the frames have left queued, so the tests needn't wait for the next run
    // to fall due.
    Service()->FlushQueue();
  }
  /// The local dates of every retention log posted so far.
  std::vector<std::string> PostedRetentionDates() {
    std::vector<std::string> out;
    for (const auto& request : RequestsOn(kBatchPath)) {
      for (const auto& text : Json::parse(request.body)) {
        // Two layers of text: each batch entry is an envelope in text form, and its data member is
        // text again.
        const auto envelope = Json::parse(text.get<std::string>());
        if (envelope["event"] != "n_sdk_retention_data") continue;
        out.push_back(Json::parse(envelope["data"].get<std::string>())["localDate"]);
      }
    }
    return out;
  }
  void RelaunchInitialised(int64_t advanceMillis) {
    norvo::NorvoApp::Quit();
    norvo::NorvoTransport::Reset();
    Relaunch();
    // The clock moves before the boot, so the start-up checks already see the later day.
    host->Advance(advanceMillis);
    BootInitialised();
  }
  std::vector<std::string> QueuedRetentionDates() {
    std::vector<std::string> out;
    for (const auto& log : Service()->Snapshot()) {
      // The queue holds logs of several kinds; the cast gives null for those that are not
      // retention logs.
      if (auto* r = dynamic_cast<norvo::NRetentionLog*>(log.get())) out.push_back(r->localDate);
    }
    return out;
  }
  Json SessionRecord(size_t index) {
    const auto posts = RequestsOn("/event-log-v2");
    // A missing record comes back as a json null, so the caller can fail with the host's log
    // instead of indexing past the end.
    if (posts.size() <= index) return nullptr;
    const auto envelope = Json::parse(posts[index].body);
    EXPECT_EQ(envelope["event"], "n_sdk_session_data");
    return Json::parse(envelope["data"].get<std::string>());
  }
  // The stop posts its session record on another thread; without the join a test could look before
  // the post has arrived.
  void JoinStopThreads() { ASSERT_TRUE(norvo::NGameObj::Instance().JoinStopThreads(std::chrono::seconds(10))); }
};

TEST_F(PlayTimeTest, EachStopPostsTheStretchAndTheLifetimeTotalGrows) {
  Boot();
  const std::string uid = PlayTimeCheckService::SessionUid();
  EXPECT_EQ(uid.size(), 36u);
  EXPECT_EQ(norvo::NSessionFacts::SessionUid(), uid);

  host->Advance(40'000);
  norvo::NorvoApp::Pause(true);
  JoinStopThreads();
  auto first = SessionRecord(0);
  ASSERT_FALSE(first.is_null()) << host->Dump();
  EXPECT_EQ(first["gameMode$"], "USER_TOTAL_TIME");
  EXPECT_EQ(first["sessionTime"], 40);
  EXPECT_EQ(host->Count("Duration from last Pause : 40"), 1u);

  norvo::NorvoApp::Pause(false);
  host->Advance(20'000);
  norvo::NorvoApp::Pause(true);
  JoinStopThreads();
  auto second = SessionRecord(1);
  ASSERT_FALSE(second.is_null()) << host->Dump();
  EXPECT_EQ(second["sessionTime"], 20);
  // 40 seconds from the first stretch plus 20 from this one.
  EXPECT_EQ(second["modeTotalTime"], 60);

  norvo::NorvoApp::Pause(false);
  host->Advance(7'000);
  // The total includes the stretch still running: 60 stored plus 7 since the last resume.
  EXPECT_EQ(PlayTimeCheckService::SessionsSum(), 67);
  EXPECT_EQ(norvo::NSessionFacts::SessionsSum(), 67);
  EXPECT_EQ(PlayTimeCheckService::CurrentSessionTime(), 7);
}

TEST_F(PlayTimeTest, FailedSessionPostIsAWarningAndTheTotalIsKept) {
  server.SetReply(500, "down");
  Boot();
  host->Advance(10'000);
  norvo::NorvoApp::Pause(true);
  JoinStopThreads();
  EXPECT_GE(host->Count("InternalServerErrordown", norvo::NLogLevel::Warning), 1u) << host->Dump();
  // The ten seconds are kept although their post failed.
  EXPECT_EQ(norvo::NDataPool::Instance().GetOrDefault<int64_t>(PlayTimeCheckService::kTotalStoreKey, 0), 10);
  // The failed session record is not put in the send queue for a retry either.
  EXPECT_EQ(Service()->Count(), 0u);
}

TEST_F(PlayTimeTest, FirstLaunchCountsOneActiveDayAndSendsTodayAfterInit) {
  Boot();
  // The day is counted during the boot, before the initialisation; only the sending waits for it.
  EXPECT_EQ(RetentionCheckService::ActiveDays(), 1);
  EXPECT_EQ(RetentionCheckService::Retention(), 0);
  Frames(3);
  EXPECT_TRUE(QueuedRetentionDates().empty());  // initialisation has not succeeded yet
  norvo::NorvoMain::Init({});
  Frames(5);
  const std::string today = norvo::NDateTime::Local(host->NowMillis()).DateString();
  EXPECT_EQ(QueuedRetentionDates(), std::vector<std::string>{today});
  const auto latest = norvo::NDataPool::Instance().GetOrDefault<norvo::NDateTime>("LATEST_DATE", {});
  // Compared in whole seconds, so a difference in the milliseconds alone doesn't matter.
  EXPECT_EQ(latest.unixMillis / 1000, host->NowMillis() / 1000);
}

TEST_F(PlayTimeTest, SameDayRelaunchCountsNothing) {
  // Taking off the remainder of the day, 80,000,000 ms, gives midnight UTC, and two hours more
  // give 02:00. The relaunch one minute later then stays on the same date.
  host->SetNow(1'700'000'000'000 - 1'700'000'000'000 % kDay + 2 * 3'600'000);  // early in a UTC day
  BootInitialised();
  ASSERT_EQ(PostedRetentionDates().size(), 1u) << host->Dump();
  RelaunchInitialised(60'000);
  EXPECT_EQ(PostedRetentionDates().size(), 1u);
  EXPECT_EQ(RetentionCheckService::ActiveDays(), 1);
}

TEST_F(PlayTimeTest, LaunchThreeDaysAfterInstallWithOnePlayedDayBetween) {
  BootInitialised();
  const std::string install = norvo::NDateTime::Local(host->NowMillis()).DateString();
  RelaunchInitialised(kDay);
  EXPECT_EQ(RetentionCheckService::ActiveDays(), 2);
  // One day and then two put this launch three days after the install. Retention counts the
  // calendar days (3), active days count the days with a launch (days 0, 1 and 3, also 3).
  RelaunchInitialised(2 * kDay);
  EXPECT_EQ(RetentionCheckService::Retention(), 3);
  EXPECT_EQ(norvo::NSessionFacts::RetentionDay(), 3);
  EXPECT_EQ(RetentionCheckService::ActiveDays(), 3);
  // One log per counted launch, each naming the install date.
  EXPECT_EQ(PostedRetentionDates(), (std::vector<std::string>{install, install, install}));
}

// 23:30 local on the eve of a daylight-saving change, then 23 hours later: a new local date
// (New York) even though less than a day has passed.
TEST_F(PlayTimeTest, NewLocalDateAcrossADaylightSavingChangeCounts) {
  host->SetNow(1'772'944'200'000);  // 2026-03-08 04:30 UTC = 2026-03-07 23:30 EST
  BootInitialised();
  // 23 hours later it is 03:30 UTC on 9 March, which is 23:30 on 8 March in New York summer time.
  // Counting full 24-hour periods would give 0 here; counting dates gives 1.
  RelaunchInitialised(23 * 3'600'000);
  EXPECT_EQ(RetentionCheckService::Retention(), 1);
  EXPECT_EQ(RetentionCheckService::ActiveDays(), 2);
}

}  // namespace
}  // namespace norvo_test

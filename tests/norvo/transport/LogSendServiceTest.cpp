// The send queue against the loopback collector: batches, faults, limit, store and reload.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "norvo/NorvoApp.h"
#include "norvo/NorvoSettings.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/core/NDataPool.h"
#include "norvo/transport/LogSendService.h"
#include "tests/norvo/transport/TransportFixture.h"

namespace norvo_test {
namespace {

using Json = nlohmann::json;
using testing_support::HttpsMode;
using testing_support::HttpsReply;

// Drives the send queue through its whole life: SendEvents puts logs in, Frames or FlushQueue
// posts them as one batch, Pause(true) moves what is left to the data pool and Pause(false) brings
// it back. Tests follow logs by uuid and check that none is lost or held twice. Time passes
// through host->Advance, so the 15-second period is tested without waiting for it. Where a stop
// must meet a running post, a gate on the server side holds the reply and a second thread does the
// flush.
HttpsReply Reply(int status, std::string body) {
  HttpsReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// Holds batch replies until opened; other paths answer at once.
struct Gate {
  std::mutex lock;  // guards open and arrived
  // Serves two waits, replies waiting for the gate to open and the test waiting for arrivals, so
  // both places that signal it wake all waiters.
  std::condition_variable changed;
  bool open = false;
  size_t arrived = 0;

  HttpsReply Answer(const testing_support::RecordedRequest& request) {
    if (request.path != kBatchPath) return Reply(200, "Request processed successfully.");
    std::unique_lock guard(lock);
    // Counted before the wait, so WaitForArrivals returns while the post is still without a reply.
    ++arrived;
    changed.notify_all();
    // The wait gives up the lock, which lets Open, Close and WaitForArrivals run while a reply is
    // held.
    changed.wait(guard, [&] { return open; });
    return Reply(200, kBatchReply);
  }
  /// Closes the gate and gives the arrivals so far.
  size_t Close() {
    // Closing and reading the count under one lock gives a clean base: an arrival is either in the
    // returned count or meets the closed gate.
    std::lock_guard guard(lock);
    open = false;
    return arrived;
  }
  void Open() {
    std::lock_guard guard(lock);
    open = true;
    changed.notify_all();
  }
  void WaitForArrivals(size_t count) {
    std::unique_lock guard(lock);
    // The count only grows and is tested before sleeping, so a post that arrived before this call
    // is not missed.
    changed.wait(guard, [&] { return arrived >= count; });
  }
};

class LogSendServiceTest : public TransportTest {
 protected:
  LogSendServiceTest() {
    // Set before Boot, so a batch posted as early as the boot already gets a reply that parses.
    server.SetReply(200, kBatchReply);
    Boot();
  }

  /// Every uuid is in exactly one of acknowledged, queued and stored.
  void ExpectEachLogInOnePlace(const std::vector<std::string>& uuids, const std::vector<std::string>& acknowledged) {
    // The acknowledged uuids come from the caller because the service is asked only for a count of
    // them; the other two places are read here.
    const auto queued = QueuedUuids();
    const auto stored = StoredUuids();
    for (const auto& uuid : uuids) {
      SCOPED_TRACE(uuid);
      // A sum of 0 means the log was lost, and 2 or more that it is held twice, be it in two
      // places or twice in the same one.
      const int places = static_cast<int>(std::count(acknowledged.begin(), acknowledged.end(), uuid) +
                                          std::count(queued.begin(), queued.end(), uuid) +
                                          std::count(stored.begin(), stored.end(), uuid));
      EXPECT_EQ(places, 1);
    }
  }
};

TEST_F(LogSendServiceTest, ThreeQueuedLogsGoAsOneBatchOfEnvelopeTexts) {
  const auto uuids = SendEvents(3);
  Frames(3);
  const auto batches = RequestsOn(kBatchPath);
  ASSERT_EQ(batches.size(), 1u) << host->Dump();
  const auto body = Json::parse(batches[0].body);
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 3u);
  for (const auto& envelope : body) {
    ASSERT_TRUE(envelope.is_string());
    const auto single = Json::parse(envelope.get<std::string>());
    EXPECT_EQ(single["event"], "n_sdk_event_data");
    EXPECT_TRUE(single["data"].is_string());
  }
  // Comparing whole lists checks the order as well as the content: logs go out in the order they
  // were sent.
  EXPECT_EQ(BatchUuids(batches[0].body), uuids);
  EXPECT_EQ(Service()->Count(), 0u);
  EXPECT_EQ(host->Count("3 requests is waiting in the main execute queue"), 1u);
  EXPECT_EQ(host->Count("3 requests has been sent successfully", norvo::NLogLevel::Info), 1u);
  EXPECT_EQ(Service()->Counts().acknowledged, 3u);
}

TEST_F(LogSendServiceTest, ALogWithBrokenTextGoesWithReplacementCharactersAndHoldsNothingBack) {
  // Sent first, so it is at the front of the batch and would block the two good logs behind it if
  // its text could not be written.
  norvo::NEventLog("door\xFF\xC3", nlohmann::ordered_json{{"key", "v\xFE"}}).Send();
  const auto uuids = SendEvents(2);
  Service()->FlushQueue();
  const auto batches = RequestsOn(kBatchPath);
  ASSERT_EQ(batches.size(), 1u) << host->Dump();
  const auto body = Json::parse(batches[0].body);
  ASSERT_EQ(body.size(), 3u);
  // Three layers of text: the batch holds envelope texts, the envelope holds the record as text,
  // and only then come the fields.
  const auto record = Json::parse(Json::parse(body[0].get<std::string>())["data"].get<std::string>());
  // Each of the two bad bytes becomes its own U+FFFD (EF BF BD), so the name ends with two of
  // them.
  EXPECT_EQ(record["eventName$"], "door\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(record["paramsStr"], "{\"key\":\"v\xEF\xBF\xBD\"}");
  EXPECT_EQ(Service()->Count(), 0u);
  EXPECT_EQ(Service()->Counts().acknowledged, 3u);
}

// Each fault either acknowledges the batch or keeps all of it queued; nothing is lost, and a
// kept batch is never reported as sent.
TEST_F(LogSendServiceTest, FaultTableKeepsEveryLogInExactlyOnePlace) {
  struct Case {
    const char* name;
    HttpsMode mode;
    int status;
    std::string body;
    bool acknowledged;
  };
  const Case cases[] = {
      {"normal", HttpsMode::Normal, 200, kBatchReply, true},
      {"refused", HttpsMode::Refuse, 200, kBatchReply, false},
      {"reset", HttpsMode::Reset, 200, kBatchReply, false},
      {"stall past the time-out", HttpsMode::Stall, 200, kBatchReply, false},
      {"4xx", HttpsMode::Normal, 400, "bad request", false},
      {"5xx", HttpsMode::Normal, 503, "busy", false},
      {"empty body", HttpsMode::EmptyBody, 200, "", false},
      {"malformed body", HttpsMode::MalformedBody, 200, "", false},
      {"proxy page", HttpsMode::Normal, 200, "<html>gateway</html>", false},
      {"truncated reply", HttpsMode::Normal, 200, R"({"successCount":3,)", false},
      {"rejected entries", HttpsMode::Normal, 200,
       R"({"successCount":2,"failCount":1,"errors":[{"exception":"schema","data":"envelope-x"}]})", true},
      {"slow reply", HttpsMode::Slow, 200, kBatchReply, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetMode(c.mode);
    server.SetReply(c.status, c.body);
    server.SetChunkBytes(5);
    server.AllowAllChunks();
    // The short time-out makes the stall row end quickly, while the long one keeps the slow reply
    // from being cut off and counted as a fault.
    host->SetSetting(norvo::settings::kCollectorTimeoutSeconds.key, c.mode == HttpsMode::Stall ? "0.3" : "60");
    // One service and one host live through all rows, so each row compares with the totals taken
    // here.
    const auto before = Service()->Counts();
    const size_t sentLines = host->Count("has been sent successfully");
    // The empty text matches every line, so this counts all errors whatever their wording.
    const size_t errorLines = host->Count("", norvo::NLogLevel::Error);
    const size_t unreachableLines = host->Count("cannot be reached", norvo::NLogLevel::Warning);

    const auto uuids = SendEvents(3);
    Service()->FlushQueue();
    const auto after = Service()->Counts();

    if (c.acknowledged) {
      EXPECT_EQ(after.acknowledged - before.acknowledged, 3u);
      EXPECT_EQ(Service()->Count(), 0u);
      EXPECT_EQ(host->Count("has been sent successfully") - sentLines, 1u);
      ExpectEachLogInOnePlace(uuids, uuids);
    } else {
      EXPECT_EQ(after.acknowledged, before.acknowledged);
      // The batch must stay whole and in its order, since the recovery post below is compared with
      // the same list.
      EXPECT_EQ(QueuedUuids(), uuids);
      EXPECT_EQ(host->Count("has been sent successfully"), sentLines);
      if (c.mode == HttpsMode::Refuse) {
        // Nobody listens: said once as a warning, not as an error.
        EXPECT_EQ(host->Count("", norvo::NLogLevel::Error), errorLines);
        EXPECT_EQ(host->Count("cannot be reached", norvo::NLogLevel::Warning) - unreachableLines, 1u);
      } else {
        EXPECT_GT(host->Count("", norvo::NLogLevel::Error), errorLines);
      }
      ExpectEachLogInOnePlace(uuids, {});
    }
    if (std::string(c.name) == "rejected entries") {
      // A rejected entry does not bring the batch back: all 3 logs count as acknowledged although
      // failCount is 1, and the rejection is only logged.
      EXPECT_EQ(host->Count("envelope-x has been sent failed with the response of: schema", norvo::NLogLevel::Error), 1u);
    }

    // Back to a healthy collector: whatever was kept goes now, once.
    server.ReleaseStalls();
    server.SetMode(HttpsMode::Normal);
    server.SetReply(200, kBatchReply);
    // Forgets the posts made during the fault, so the single batch expected below can only be the
    // recovery post.
    server.ClearRequests();
    Service()->FlushQueue();
    EXPECT_EQ(Service()->Count(), 0u);
    // An acknowledged row has nothing left to send, so only kept batches are looked for.
    if (!c.acknowledged) {
      const auto batches = RequestsOn(kBatchPath);
      ASSERT_EQ(batches.size(), 1u);
      EXPECT_EQ(BatchUuids(batches[0].body), uuids);
    }
  }
}

TEST_F(LogSendServiceTest, FailedRunIsRetriedFifteenSecondsAfterItWithTheNewLogs) {
  server.SetReply(503, "busy");
  auto uuids = SendEvents(2);
  Frames(2);
  ASSERT_EQ(RequestsOn(kBatchPath).size(), 1u);
  const auto more = SendEvents(1);
  uuids.insert(uuids.end(), more.begin(), more.end());
  // 14,900 ms after the failed run is just short of the period, so frames must not post yet; the
  // 100 ms added further down complete the 15,000.
  host->Advance(14'900);
  Frames(3);
  EXPECT_EQ(RequestsOn(kBatchPath).size(), 1u);
  server.SetReply(200, kBatchReply);
  host->Advance(100);
  Frames(3);
  const auto batches = RequestsOn(kBatchPath);
  ASSERT_EQ(batches.size(), 2u);
  // The new log joins behind the two kept ones, and all three go in one batch.
  EXPECT_EQ(BatchUuids(batches[1].body), uuids);
  EXPECT_EQ(Service()->Count(), 0u);
}

TEST_F(LogSendServiceTest, RunsNeverOverlapAndCountTheirPeriodFromTheEndOfAPost) {
  const int64_t start = host->NowMillis();
  std::mutex timesLock;
  std::vector<int64_t> times;
  server.SetHandler([&](const testing_support::RecordedRequest& request) {
    if (request.path == kBatchPath) {
      // The handler runs on the server's side while the test thread owns the list, so both take
      // this lock.
      std::lock_guard guard(timesLock);
      times.push_back(host->NowMillis() - start);
    }
    host->Advance(5'000);  // the reply takes five seconds
    return Reply(503, "busy");
  });
  SendEvents(1);
  // With a first post at 0, the next ones come at 20 and 40 seconds. The loop adds 45 seconds and
  // the three replies 15, so the last frame runs at 59, just before a fourth post would be due at
  // 60.
  for (int second = 0; second < 45; ++second) {
    Frames(1);
    host->Advance(1'000);
  }
  std::lock_guard guard(timesLock);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_LE(times[0], 1'000);  // the first frames may look at other actions first
  // 5 seconds of reply plus the 15-second period. Counting from the start of the post would give
  // 15,000 here.
  EXPECT_EQ(times[1] - times[0], 20'000);
  EXPECT_EQ(times[2] - times[1], 20'000);
}

TEST_F(LogSendServiceTest, QueueKeepsTheNewest101) {
  const auto uuids = SendEvents(150);
  // No frame runs in between, so nothing is posted, and the limit alone drops the 49 oldest of the
  // 150.
  EXPECT_EQ(QueuedUuids(), std::vector<std::string>(uuids.end() - 101, uuids.end()));
}

TEST_F(LogSendServiceTest, PauseStoresTheQueueAndResumeBringsItBackInOrder) {
  const auto uuids = SendEvents(7);
  norvo::NorvoApp::Pause(true);
  EXPECT_EQ(Service()->Count(), 0u);
  // Reads the pool's cache in memory; the file is opened separately below to show that the queue
  // also reached the disk.
  EXPECT_EQ(StoredUuids(), uuids);
  EXPECT_EQ(host->Count("Unsent requests Save success : 7 requests"), 1u);
  std::ifstream file(norvo::NDataPool::Instance().FilePath());
  std::stringstream onDisk;
  onDisk << file.rdbuf();
  EXPECT_NE(onDisk.str().find("Request_Queue"), std::string::npos);

  norvo::NorvoApp::Pause(false);
  EXPECT_EQ(QueuedUuids(), uuids);
  // Loading removes the stored copy; if it stayed, the same logs would be both queued and stored.
  EXPECT_FALSE(norvo::NDataPool::Instance().HasKey("Request_Queue"));
  EXPECT_EQ(host->Count("Unsent requests Load success : 7 requests"), 1u);
}

TEST_F(LogSendServiceTest, UnreachableCollectorIsSaidOnceAndAgainOnlyAfterASuccess) {
  auto said = [&] { return host->Count("cannot be reached", norvo::NLogLevel::Warning); };
  server.SetMode(HttpsMode::Refuse);
  SendEvents(2);
  Service()->FlushQueue();
  // The second failure in a row adds no warning, and neither failure counts as an error.
  Service()->FlushQueue();
  EXPECT_EQ(said(), 1u) << host->Dump();
  EXPECT_EQ(host->Count("", norvo::NLogLevel::Error), 0u) << host->Dump();
  EXPECT_EQ(Service()->Count(), 2u);

  server.SetMode(HttpsMode::Normal);
  server.SetReply(200, kBatchReply);
  // This success arms the warning again, so the next refusal is reported as the second one.
  Service()->FlushQueue();
  EXPECT_EQ(Service()->Count(), 0u);
  server.SetMode(HttpsMode::Refuse);
  SendEvents(1);
  Service()->FlushQueue();
  EXPECT_EQ(said(), 2u) << host->Dump();
}

TEST_F(LogSendServiceTest, FailedSaveIsNeverReportedAsSuccessAndTheQueueWaitsForTheNextSave) {
  const auto uuids = SendEvents(7);
  // A plain file where the SDK's folder goes: the data file cannot be written, root or not.
  std::filesystem::remove_all(folder / "data");
  std::ofstream(folder / "data") << "x";
  norvo::NorvoApp::Pause(true);
  EXPECT_EQ(host->Count("Unsent requests Save success"), 0u) << host->Dump();
  EXPECT_EQ(host->Count("Failed to save data to", norvo::NLogLevel::Error), 1u) << host->Dump();
  EXPECT_EQ(host->Count("Not a directory", norvo::NLogLevel::Error), 1u) << host->Dump();
  // The write failed, but the logs are still in the pool's memory, so they are not lost while the
  // game runs.
  EXPECT_EQ(StoredUuids(), uuids);

  std::filesystem::remove(folder / "data");
  // Resuming takes the logs back from memory, and the pause that follows saves them again now that
  // the folder can be made.
  norvo::NorvoApp::Pause(false);
  norvo::NorvoApp::Pause(true);
  EXPECT_EQ(host->Count("Unsent requests Save success : 7 requests"), 1u) << host->Dump();
  std::ifstream file(norvo::NDataPool::Instance().FilePath());
  std::stringstream onDisk;
  onDisk << file.rdbuf();
  EXPECT_NE(onDisk.str().find(uuids.back()), std::string::npos);
}

TEST_F(LogSendServiceTest, LogsLeftAtQuitAreSentAfterTheNextStartWithTheSameUuids) {
  server.SetMode(HttpsMode::Refuse);
  const auto uuids = SendEvents(4);
  // Lets a run fail against the refusing server, so the logs are still queued when the game quits.
  Frames(2);
  RelaunchAndBoot();
  // Rebuilt logs keep the uuid they were stored with and do not draw a new one.
  EXPECT_EQ(QueuedUuids(), uuids);
  server.SetMode(HttpsMode::Normal);
  server.SetReply(200, kBatchReply);
  Frames(3);
  const auto batches = RequestsOn(kBatchPath);
  ASSERT_EQ(batches.size(), 1u) << host->Dump();
  EXPECT_EQ(BatchUuids(batches[0].body), uuids);
}

TEST_F(LogSendServiceTest, StoredEntriesOfUnknownKindsAreRefusedAndTheRestKept) {
  // These two logs are never sent, only turned into their stored form, so the queue holds nothing
  // but what LoadRequests brings in.
  norvo::NEventLog a("a", Json::object());
  norvo::NEventLog b("b", Json::object());
  auto list = nlohmann::ordered_json::array();
  list.push_back(nlohmann::ordered_json::parse(a.ToStored().ToJson()));
  // The two bad entries sit between good ones, one with an unknown kind and one with no kind at
  // all, so loading has to go on past a refusal.
  list.push_back({{"$type", "NBogusLog"}, {"uuid", "x"}});
  list.push_back({{"uuid", "no type"}});
  list.push_back(nlohmann::ordered_json::parse(b.ToStored().ToJson()));
  norvo::NDataPool::Instance().Save("Request_Queue", list);
  Service()->LoadRequests();
  EXPECT_EQ(QueuedUuids(), (std::vector<std::string>{a.uuid, b.uuid}));
  EXPECT_EQ(Service()->Counts().refused, 2u);
  EXPECT_EQ(host->Count("was refused", norvo::NLogLevel::Warning), 2u);
  // The key goes even though two entries were refused, so they are not met again at the next load.
  EXPECT_FALSE(norvo::NDataPool::Instance().HasKey("Request_Queue"));

  norvo::NDataPool::Instance().Save("Request_Queue", std::string("not a list"));
  Service()->LoadRequests();
  // Stored text that is no list adds nothing and leaves the two logs loaded before in the queue.
  EXPECT_EQ(Service()->Count(), 2u);
  EXPECT_FALSE(norvo::NDataPool::Instance().HasKey("Request_Queue"));
  EXPECT_EQ(host->Count("are not a list of logs", norvo::NLogLevel::Warning), 1u);
}

TEST_F(LogSendServiceTest, TestSwitchPostsEveryLogToBothCollectors) {
  Configure({{"nCoreAnalyticTesting", true}});
  const auto uuids = SendEvents(2);
  Frames(3);
  const auto main = RequestsOn(kBatchPath);
  const auto test = RequestsOn("/batch/fake/event-log-v2");
  ASSERT_EQ(main.size(), 1u) << host->Dump();
  ASSERT_EQ(test.size(), 1u) << host->Dump();
  EXPECT_EQ(BatchUuids(main[0].body), uuids);
  EXPECT_EQ(BatchUuids(test[0].body), uuids);

  // Logs sent while the switch was on stay in the test queue once it is off, unsent.
  SendEvents(1);
  Configure({{"nCoreAnalyticTesting", false}});
  SendEvents(1);
  // Makes the next run due. The main queue then sends both new logs, while the test queue keeps
  // the one it was given with the switch on.
  host->Advance(15'000);
  Frames(4);
  EXPECT_EQ(norvo::TestLogSendService::Instance()->Count(), 1u);
  EXPECT_EQ(RequestsOn("/batch/fake/event-log-v2").size(), 1u);
  EXPECT_EQ(Service()->Count(), 0u);
}

TEST_F(LogSendServiceTest, KillSwitchPostsNothingAndEmptiesTheQueue) {
  Configure({{"nCoreAnalyticShouldNotSendLogToServer", true}});
  SendEvents(3);
  Frames(3);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(Service()->Count(), 0u);
  // Logs dropped by the switch are counted as discarded and not as acknowledged, and the queue is
  // emptied so that they do not pile up.
  EXPECT_EQ(Service()->Counts().discarded, 3u);
  EXPECT_EQ(host->Count("Server disable log of this game", norvo::NLogLevel::Warning), 1u);
  EXPECT_EQ(host->Count("has been sent successfully"), 0u);
}

// A game stop while a batch is posted: whichever comes first, each log ends either acknowledged
// or stored, never both and never neither.
TEST_F(LogSendServiceTest, StopDuringAPostNeverBothSendsAndStoresALog) {
  auto gate = std::make_shared<Gate>();  // shared: the server thread may outlive this body
  server.SetHandler([gate](const testing_support::RecordedRequest& request) { return gate->Answer(request); });
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    // Arrivals add up over the rounds, and a round that stored its logs posts them again at its
    // end. If 2 posts have arrived so far, this round waits for the third.
    const size_t arrivedBefore = gate->Close();
    const auto before = Service()->Counts();
    const auto uuids = SendEvents(2);
    // FlushQueue blocks until its post ends, so it needs a thread of its own while this one stops
    // the game.
    std::thread flush([&] { Service()->FlushQueue(); });
    // Without this wait the stop could come before the post, and the round would not test the
    // overlap.
    gate->WaitForArrivals(arrivedBefore + 1);
    auto release = [&] { gate->Open(); };
    // Even rounds let the reply race the stop. Odd rounds open the gate only after Pause has
    // returned, so Pause must end without that reply.
    if (round % 2 == 0) release();
    norvo::NorvoApp::Pause(true);
    if (round % 2 == 1) release();
    // The flush has to be over before counts and stores are read, or the log could still be on its
    // way between them.
    flush.join();

    const auto acknowledged = Service()->Counts().acknowledged - before.acknowledged;
    const auto stored = StoredUuids();
    // The batch stands or falls as a whole: both logs acknowledged or both stored, never one of
    // each.
    EXPECT_TRUE((acknowledged == 2 && stored.empty()) || (acknowledged == 0 && stored == uuids))
        << acknowledged << " acknowledged, " << stored.size() << " stored";
    ExpectEachLogInOnePlace(uuids, acknowledged == 2 ? uuids : std::vector<std::string>{});

    // Clears the store for the next round by bringing the logs back; the gate is open by now, so
    // the flush gets its reply at once.
    norvo::NorvoApp::Pause(false);
    Service()->FlushQueue();  // the reloaded logs, if any, go now
    EXPECT_EQ(Service()->Count(), 0u);
  }
}

// A stop while the collector never answers: the post is aborted, so the flush ends without a
// reply and the logs are stored, not acknowledged.
TEST_F(LogSendServiceTest, StopAbortsAPostThatNeverGetsAReply) {
  auto gate = std::make_shared<Gate>();  // shared: the server thread may outlive this body
  server.SetHandler([gate](const testing_support::RecordedRequest& request) { return gate->Answer(request); });
  const auto uuids = SendEvents(3);
  std::thread flush([&] { Service()->FlushQueue(); });
  gate->WaitForArrivals(1);
  norvo::NorvoApp::Pause(true);
  flush.join();  // ends only because the stop aborted the transfer
  // Opened only after the join, so no reply can have ended the flush. It also frees the server
  // thread still held in Answer.
  gate->Open();
  EXPECT_EQ(Service()->Counts().acknowledged, 0u);
  EXPECT_EQ(StoredUuids(), uuids);
  EXPECT_EQ(host->Count("3 requests has been sent successfully"), 0u);
  ExpectEachLogInOnePlace(uuids, {});
}

}  // namespace
}  // namespace norvo_test

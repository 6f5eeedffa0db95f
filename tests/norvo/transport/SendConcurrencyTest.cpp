// Producers on several threads while flushes post to a slow collector.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "norvo/NorvoApp.h"
#include "norvo/analytics/NEventLog.h"
#include "tests/norvo/transport/TransportFixture.h"

namespace norvo_test {
namespace {

// Sends logs from four threads while another thread flushes without pause to a slow collector,
// then accounts for each log by its uuid. A log may end up posted, stored by the final pause or
// dropped, and the service's counters have to agree with what the server and the store really
// hold.
class SendConcurrencyTest : public TransportTest {};

TEST_F(SendConcurrencyTest, ProducersDuringSlowRepliesLoseNothingAndSendNothingTwice) {
  server.SetMode(testing_support::HttpsMode::Slow);
  server.SetChunkBytes(4);
  server.AllowAllChunks();
  server.SetReply(200, kBatchReply);
  Boot();

  constexpr int kThreads = 4;
  constexpr int kPerThread = 150;
  std::mutex uuidsLock;
  std::set<std::string> sent;
  std::atomic<bool> producing{true};
  std::thread flusher([&] {
    while (producing.load()) Service()->FlushQueue();
  });
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        norvo::NEventLog log("p" + std::to_string(t), nlohmann::ordered_json{{"i", i}});
        {
          // The lock covers only the shared set; Send runs outside it, so the producers really do
          // compete in the service.
          std::lock_guard guard(uuidsLock);
          sent.insert(log.uuid);
        }
        log.Send();
      }
    });
  }
  for (auto& p : producers) p.join();
  // Cleared only after the producers have ended, so flushes go on during all the sends.
  producing.store(false);
  flusher.join();
  // Stores what the last flush left behind, which is why no log may be counted as queued at the
  // end.
  norvo::NorvoApp::Pause(true);

  // A multiset, because a plain set would hide a uuid that was posted twice.
  std::multiset<std::string> received;
  for (const auto& request : RequestsOn(kBatchPath)) {
    for (const auto& uuid : BatchUuids(request.body)) received.insert(uuid);
  }
  const auto storedList = StoredUuids();
  const std::set<std::string> stored(storedList.begin(), storedList.end());
  const auto counts = Service()->Counts();
  EXPECT_EQ(counts.enqueued, static_cast<uint64_t>(kThreads * kPerThread));
  EXPECT_EQ(counts.acknowledged, received.size()) << host->Dump();
  EXPECT_EQ(counts.stored, storedList.size());
  // The set has no duplicates, so equal sizes mean that no log was stored twice.
  EXPECT_EQ(stored.size(), storedList.size());
  size_t dropped = 0;
  for (const auto& uuid : sent) {
    const size_t times = received.count(uuid);
    EXPECT_LE(times, 1u) << uuid << " was posted twice";
    EXPECT_FALSE(times == 1 && stored.count(uuid)) << uuid << " was both sent and stored";
    // Adds one for a log that was neither posted nor stored; the service has to report the same
    // number as dropped.
    dropped += times == 0 && !stored.count(uuid);
  }
  EXPECT_EQ(counts.Dropped(), dropped);
  EXPECT_EQ(counts.queued, 0u);
}

}  // namespace
}  // namespace norvo_test

// Logs built on several threads at once never share a sequence number or lose a count.
#include <set>
#include <thread>

#include "norvo/analytics/NAdLog.h"
#include "tests/norvo/analytics/LogFixture.h"

namespace {

using namespace norvo;

// Two threads build ad logs at the same time, and the ids and counts they saw are merged after
// both have been joined. Each thread appends to its own vectors, so the test needs no lock and any
// clash comes from the log model.
class ConcurrentLogTest : public norvo_test::LogFixture {};

TEST_F(ConcurrentLogTest, TwoThreadsOfAThousandLogsGetUniqueApiIds) {
  constexpr int kPerThread = 1000;
  std::vector<int32_t> ids[2];
  std::vector<int32_t> counts[2];
  auto work = [&](int t) {
    for (int i = 0; i < kPerThread; ++i) {
      NAdLog log(AdType::Reward, "w");
      ids[t].push_back(log.apiId);
      counts[t].push_back(log.typeCount);
    }
  };
  std::thread a(work, 0);
  std::thread b(work, 1);
  a.join();
  b.join();
  std::set<int32_t> unique(ids[0].begin(), ids[0].end());
  unique.insert(ids[1].begin(), ids[1].end());
  // 2000 distinct ids with lowest 0 and highest 1999 leave no room for a gap or a repeat.
  EXPECT_EQ(unique.size(), 2u * kPerThread);
  EXPECT_EQ(*unique.begin(), 0);
  EXPECT_EQ(*unique.rbegin(), 2 * kPerThread - 1);
  std::set<int32_t> uniqueCounts(counts[0].begin(), counts[0].end());
  uniqueCounts.insert(counts[1].begin(), counts[1].end());
  EXPECT_EQ(uniqueCounts.size(), 2u * kPerThread);
  EXPECT_EQ(NPlayerInfoRepo::Ad::AdCountOf(AdType::Reward), 2 * kPerThread);
}

}  // namespace

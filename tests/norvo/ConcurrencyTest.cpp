// The SDK's shared state under several threads; run under the thread sanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "norvo/NorvoApp.h"
#include "norvo/action/EndAction.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/util/NConcurrentDict.h"
#include "norvo/util/NLimitQueue.h"
#include "norvo/util/NQueue.h"
#include "norvo/util/NSingleton.h"
#include "tests/norvo/TestHost.h"

namespace {

using namespace std::chrono_literals;
using norvo::NConcurrentDict;

// Waits without a time limit, so a condition that never comes true hangs the test instead of
// failing it.
void SpinUntil(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(ConcurrentDictConcurrency, ComputeOnOneKeyFromTwoThreadsLosesNoUpdate) {
  NConcurrentDict<std::string, int> map;
  auto add = [&] {
    // The callback ignores whether the key is present and counts on old being 0 for the first
    // call. Two threads of 1000 additions must give 2000; a read and write that were not one
    // locked step would lose some.
    for (int i = 0; i < 1000; ++i) map.Compute("k", [](bool, int old) -> std::optional<int> { return old + 1; });
  };
  std::thread a(add), b(add);
  a.join();
  b.join();
  EXPECT_EQ(map.Get("k"), 2000);
}

TEST(ConcurrentDictConcurrency, ClearDuringARelockingComputeCompletes) {
  NConcurrentDict<std::string, int> map;
  map.Set("k", 1);
  std::atomic<bool> inside{false};
  std::thread computer([&] {
    map.Compute("k", [&](bool, int old) -> std::optional<int> {
      inside = true;
      // Holds the compute inside its callback until the clear is waiting, so that the Set below
      // meets a pending lock-all. If that refused even the thread that owns the key, both threads
      // would wait for each other for ever.
      SpinUntil([&] { return map.Locks().LockAllPending(); });
      map.Set("k", old + 1);  // re-locks its own key while the clear waits
      return old + 2;
    });
  });
  // The clear may start only once the compute holds the key. If it ran first it could finish at
  // once, and the callback would then wait for a pending clear that never comes.
  SpinUntil([&] { return inside.load(); });
  std::thread clearer([&] { map.Clear(); });
  computer.join();
  clearer.join();
  EXPECT_EQ(map.Count(), 0u);  // the clear ran after the compute
  // The pending mark must be gone after the clear, since new keys are refused as long as it is
  // set.
  EXPECT_FALSE(map.Locks().LockAllPending());
}

TEST(ConcurrentDictConcurrency, ClearWaitsForAHeldKey) {
  NConcurrentDict<std::string, int> map;
  map.Set("k", 1);
  std::atomic<bool> cleared{false};
  auto held = map.Locks().Lock("k");
  std::thread clearer([&] {
    map.Clear();
    cleared = true;
  });
  // Waiting for the pending mark proves that the clear has reached the lock. Without it the check
  // below could pass merely because the thread had not started yet.
  SpinUntil([&] { return map.Locks().LockAllPending(); });
  // The clear cannot finish while this thread holds "k"; new keys are refused meanwhile.
  EXPECT_FALSE(cleared.load());
  // A separate thread is needed because this one already owns a key. It uses TryLock because a
  // blocking Lock could wait for the clear, which waits for "k", which is released only after this
  // thread is joined.
  std::thread other([&] {
    norvo::LockKey<std::string> key;
    EXPECT_FALSE(map.Locks().TryLock("new", key));
  });
  other.join();
  EXPECT_FALSE(cleared.load());
  // Must come before the join, because the clear cannot end while "k" is held.
  held.Release();
  clearer.join();
  EXPECT_TRUE(cleared.load());
  EXPECT_EQ(map.Count(), 0u);
}

TEST(ConcurrentDictConcurrency, NoKeyIsHeldWhileLockAllIsHeld) {
  norvo::LockMap<int> locks;
  std::atomic<bool> stop{false};
  std::vector<std::thread> lockers;
  for (int t = 0; t < 4; ++t) {
    lockers.emplace_back([&, t] {
      for (int i = 0; !stop.load(); ++i) {
        // Each thread has its own 50 keys, thread 2 for example 2000 to 2049, so the lockers
        // compete with LockAll and not with each other. The lock is let go at the end of each
        // pass.
        auto key = locks.Lock(t * 1000 + i % 50);
      }
    });
  }
  int violations = 0;
  for (int i = 0; i < 2000; ++i) {
    // Held until the end of the pass, so the lockers get in again between two rounds.
    auto all = locks.LockAll();
    if (locks.HeldCount() != 0) ++violations;
  }
  stop = true;
  for (auto& t : lockers) t.join();
  EXPECT_EQ(violations, 0);
}

TEST(QueueConcurrency, ProducersKeepTheirOrderAndNothingIsLost) {
  norvo::NQueue<std::pair<int, int>> q;
  constexpr int kProducers = 4, kItems = 5000;
  std::atomic<bool> producing{true};
  std::vector<std::pair<int, int>> drained;
  std::thread consumer([&] {
    // The order of the two tests matters. The flag is cleared only after all producers have been
    // joined, so once it reads false nothing more can arrive and an empty queue really means the
    // end.
    while (producing.load() || !q.IsEmpty()) {
      if (auto item = q.TryDequeue()) drained.push_back(*item);
      // Single removal and taking the whole batch are mixed on purpose. As this is the only
      // consumer, appending both results in turn keeps the queue's order.
      auto batch = q.Clear();
      drained.insert(drained.end(), batch.begin(), batch.end());
    }
  });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kItems; ++i) {
        // Every hundredth item goes in through EnqueueAll, so both ways of adding have to keep one
        // common order.
        if (i % 100 == 0) {
          q.EnqueueAll({{p, i}});
        } else {
          q.Enqueue({p, i});
        }
      }
    });
  }
  for (auto& t : producers) t.join();
  producing = false;
  consumer.join();
  ASSERT_EQ(drained.size(), static_cast<size_t>(kProducers * kItems));
  // Holds the index expected next from each producer. Together with the total of 20000 this rules
  // out loss, duplicates and reordering within a producer, while the mix between producers is left
  // free.
  std::vector<int> next(kProducers, 0);
  for (auto [p, i] : drained) {
    ASSERT_EQ(i, next[p]) << "producer " << p;
    ++next[p];
  }
}

TEST(QueueConcurrency, SnapshotNeverMissesItemsWhileOthersAreRemoved) {
  norvo::NQueue<int> q;
  std::vector<int> stable;
  for (int i = 0; i < 500; ++i) {
    stable.push_back(i);
    q.Enqueue(i);
  }
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    for (int i = 0; !stop.load(); ++i) {
      // Passing items are numbered from 100000 up, so they can be told from the 500 stable ones,
      // which are 0 to 499.
      q.Enqueue(100000 + i);
      q.Remove(100000 + i);
    }
  });
  int incomplete = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<int> seen;
    // A passing item may or may not be in a given snapshot, so those are left out. The stable ones
    // must all be there and in their order.
    for (int v : q.Snapshot())
      if (v < 100000) seen.push_back(v);
    if (seen != stable) ++incomplete;
  }
  stop = true;
  churn.join();
  EXPECT_EQ(incomplete, 0);
}

TEST(QueueConcurrency, LimitQueueStaysNearItsLimitUnderProducers) {
  norvo::NLimitQueue<int> q(100);
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p)
    producers.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) q.Enqueue(i);
    });
  for (auto& t : producers) t.join();
  // One item above the limit of 100 is tolerated. The size is read after the producers have ended,
  // so nothing is said about it while they run.
  EXPECT_LE(q.Snapshot().size(), 101u);
}

struct Heavy {
  // Counts every construction in the process, so the test below relies on nothing else making a
  // Heavy.
  Heavy() { made.fetch_add(1); }
  static inline std::atomic<int> made{0};
};

TEST(SingletonConcurrency, ConcurrentFirstUsesMakeOneInstance) {
  std::latch go(8);
  std::vector<std::thread> threads;
  std::vector<Heavy*> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      // All eight threads are let go together, to make their first calls of Instance overlap. Each
      // then writes only its own slot of the presized vector, so no lock is needed.
      go.arrive_and_wait();
      seen[i] = &norvo::NSingleton<Heavy>::Instance();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Heavy::made.load(), 1);
  EXPECT_EQ(std::set<Heavy*>(seen.begin(), seen.end()).size(), 1u);
  norvo::NSingleton<Heavy>::Reset();
}

class SdkConcurrency : public norvo_test::SdkTest {};

TEST_F(SdkConcurrency, ScheduleActionNeverRunsBesideItself) {
  host->SetNow(0);
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  std::atomic<int> running{0}, maxRunning{0}, starts{0};
  // The latches are shared with the action's closure by value, so they live as long as the closure
  // does.
  auto release = std::make_shared<std::latch>(1);
  auto firstStarted = std::make_shared<std::latch>(1);
  auto action = std::make_shared<norvo::ScheduleAction>(
      [&, release, firstStarted] {
        const int now = running.fetch_add(1) + 1;
        int seen = maxRunning.load();
        // Raises the maximum without a lock. A failed exchange loads the current maximum into
        // seen, so the loop ends as soon as another thread has stored an equal or higher value.
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
        }
        if (starts.fetch_add(1) == 0) {
          firstStarted->count_down();
          release->wait();  // the first run lasts far longer than the period
        }
        running.fetch_sub(1);
      },
      15000ms);
  action->Schedule();
  norvo::NorvoApp::Frame();
  // The frames below must fall within the first run, so the test waits until a worker is really
  // inside it.
  firstStarted->wait();
  // Sixty steps of 1000 ms are four periods of 15 s, so a schedule that ignored the running action
  // would have had several chances to start it again.
  for (int i = 0; i < 60; ++i) {  // a minute of frames while the first run goes on
    host->Advance(1000);
    norvo::NorvoApp::Frame();
  }
  EXPECT_TRUE(norvo::NAction::ActionQueue().IsEmpty());  // out of the queue while it runs
  release->count_down();
  SettleWorkers();
  EXPECT_EQ(starts.load(), 1);  // nothing else was started meanwhile
  Frames(1);  // overdue: runs again at once, alone
  EXPECT_EQ(starts.load(), 2);
  EXPECT_EQ(maxRunning.load(), 1);
  // The closure refers to counters that are locals of this test, so it must not run after the test
  // has returned.
  action->Cancel();
}

TEST_F(SdkConcurrency, RepositoriesAreReadAndCountedFromManyThreads) {
  Start();
  Frames(3);
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  // Workers count mismatches here and the main thread checks the total once they are joined.
  std::atomic<int> sessionMismatch{0};
  const int session = norvo::NPlayerInfoRepo::SessionId();
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      // Four threads with 250 passes each give the 1000 ads and 1000 purchases expected below.
      for (int i = 0; i < 250; ++i) {
        norvo::NPlayerInfoRepo::Ad::IncrementAdCount(norvo::AdType::Interstitial);
        if (norvo::NPlayerInfoRepo::SessionId() != session) ++sessionMismatch;
        (void)norvo::NDeviceInfoRepo::Get();
        (void)norvo::NPlayerInfoRepo::AccountID();
        (void)norvo::NPlayerInfoRepo::MaxPassedLevel();
        // Every thread's last value is 249, so the final one is 249 whichever thread writes last.
        norvo::NPlayerInfoRepo::SetMaxPassedLevel(i);
        norvo::NPlayerInfoRepo::InApp::Update(1, "EUR");
      }
    });
  }
  for (int i = 0; i < 20 && !stop.load(); ++i) {
    norvo::NDeviceInfoRepo::Init();  // refilled on the main thread while workers read
    norvo::NDataPool::Instance().SaveFile();
  }
  for (auto& t : readers) t.join();
  EXPECT_EQ(sessionMismatch.load(), 0);
  EXPECT_EQ(norvo::NPlayerInfoRepo::Ad::AdCountOf(norvo::AdType::Interstitial), 1000);
  EXPECT_EQ(norvo::NPlayerInfoRepo::MaxPassedLevel(), 249);
  EXPECT_EQ(norvo::NPlayerInfoRepo::InApp::InAppLtv().count, 1000);
}

}  // namespace

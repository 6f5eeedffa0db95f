// The SDK's FIFO queues on one thread.
#include <gtest/gtest.h>

#include "norvo/util/NLimitQueue.h"
#include "norvo/util/NQueue.h"

namespace {

using norvo::NLimitQueue;
using norvo::NQueue;

// Checks the order and the bounds of NQueue and NLimitQueue by comparing Snapshot, which leaves
// the queue as it is, with the items expected after each change.
TEST(QueueTest, KeepsOrderThroughEnqueueAllDequeueAndClear) {
  NQueue<int> q;
  q.Enqueue(1);
  q.EnqueueAll({2, 3, 4});
  EXPECT_EQ(q.TryDequeue(), 1);
  q.Enqueue(5);
  EXPECT_EQ(q.Count(), 4u);
  EXPECT_EQ(q.Snapshot(), (std::vector<int>{2, 3, 4, 5}));
  // Clear hands back what it removed, oldest first.
  EXPECT_EQ(q.Clear(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.TryDequeue());
}

TEST(QueueTest, RemoveTakesFirstOccurrenceAndLeavesTheRestInOrder) {
  NQueue<int> q;
  q.EnqueueAll({1, 2, 3, 2, 4});
  EXPECT_TRUE(q.Remove(2));
  EXPECT_EQ(q.Snapshot(), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_FALSE(q.Remove(9));
  EXPECT_EQ(q.Snapshot(), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(q.Count(), 4u);
}

TEST(QueueTest, LimitQueueKeepsTheNewestLimitPlusOne) {
  NLimitQueue<int> q(100);
  for (int i = 1; i <= 150; ++i) q.Enqueue(i);
  auto items = q.Snapshot();
  // A limit of 100 holds 101 items: of 1 to 150, the items 50 to 150 remain.
  ASSERT_EQ(items.size(), 101u);
  EXPECT_EQ(items.front(), 50);
  EXPECT_EQ(items.back(), 150);
}

}  // namespace

// The wait queue hands out exactly the waits that are due, whatever their distance: in the
// current bucket, whole buckets behind, beyond the ring's reach, or after a long jump.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/wait_queue.h"

namespace hb {
namespace {

std::vector<int> take(WaitQueue& q, double now) {
  std::vector<WaitQueue::Entry> out;
  q.take_due(now, out);
  std::vector<int> slots;
  for (const auto& e : out) slots.push_back(e.slot);
  return slots;
}

TEST(WaitQueueTest, HandsOutWhatIsDueInBucketThenQueueOrder) {
  WaitQueue q;
  q.push({0.5, 1, 0});
  q.push({0.001, 2, 0});
  q.push({0.0015, 3, 0});  // same bucket as slot 2, queued later
  q.push({100.0, 4, 0});   // beyond the ring: waits in the overflow
  EXPECT_EQ(take(q, 0.0012), (std::vector<int>{2}));
  EXPECT_EQ(take(q, 0.49), (std::vector<int>{3}));
  EXPECT_EQ(take(q, 0.5), (std::vector<int>{1}));
  EXPECT_EQ(q.size(), 1u);
  EXPECT_TRUE(take(q, 99.999).empty());
  EXPECT_EQ(take(q, 100.0), (std::vector<int>{4}));
  EXPECT_EQ(q.size(), 0u);
}

TEST(WaitQueueTest, PastDueAndLongJumpsLoseNothing) {
  WaitQueue q;
  q.push({5.0, 1, 0});
  q.push({40.0, 2, 0});
  EXPECT_EQ(take(q, 3.0), std::vector<int>{});
  q.push({1.0, 3, 0});  // already in the past: due at once
  EXPECT_EQ(take(q, 3.0), (std::vector<int>{3}));
  EXPECT_EQ(take(q, 1000.0), (std::vector<int>{1, 2}));
}

TEST(WaitQueueTest, AgreesWithASortedListOnRandomWaits) {
  WaitQueue q;
  Random random(11);
  std::vector<WaitQueue::Entry> pending;
  double now = 0;
  for (int step = 0; step < 3000; ++step) {
    for (int k = 0; k < 3; ++k) {
      const WaitQueue::Entry e{now + random.range(0.0f, 45.0f), step * 3 + k, 0};
      q.push(e);
      pending.push_back(e);
    }
    now += random.range(0.0f, 0.05f);
    std::vector<int> expected;
    for (const auto& e : pending) {
      if (e.due <= now) expected.push_back(e.slot);
    }
    std::erase_if(pending, [now](const WaitQueue::Entry& e) { return e.due <= now; });
    std::vector<int> got = take(q, now);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got, expected) << "at " << now;
  }
  EXPECT_EQ(q.size(), pending.size());
}

TEST(WaitQueueTest, RemoveIfDropsStaleWaitsEverywhere) {
  WaitQueue q;
  q.push({0.1, 1, 0});
  q.push({0.2, 2, 7});
  q.push({90.0, 3, 7});
  q.remove_if([](const WaitQueue::Entry& e) { return e.generation == 7; });
  EXPECT_EQ(q.size(), 1u);
  EXPECT_EQ(take(q, 100.0), (std::vector<int>{1}));
}

}  // namespace
}  // namespace hb

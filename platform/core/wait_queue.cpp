/*
 * Sorts timed waits into a ring of buckets by due time and hands back those that have come due.
 * push places a wait in the ring or, if it lies 4096 or more buckets ahead of cursor_, in the
 * overflow heap. take_due empties the buckets up to now, moves cursor_ forward, and then lets
 * pull_overflow bring in what the ring can now reach.
 */
#include "platform/core/wait_queue.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

struct DueLater {
  bool operator()(const WaitQueue::Entry& a, const WaitQueue::Entry& b) const { return a.due > b.due; }
};

}  // namespace

WaitQueue::WaitQueue() : ring_(static_cast<std::size_t>(kBuckets)) {}

std::int64_t WaitQueue::bucket_of(double due) { return static_cast<std::int64_t>(std::floor(due / kBucketSeconds)); }

void WaitQueue::push(const Entry& entry) {
  ++size_;
  // A wait already due goes into the cursor's bucket, since the buckets behind it are not visited
  // again. From cursor 0, a wait due at 40 s falls in bucket 5120 and goes to the heap.
  const std::int64_t bucket = std::max(bucket_of(entry.due), cursor_);
  if (bucket < cursor_ + kBuckets) {
    place(entry, bucket);
  } else {
    overflow_.push_back(entry);
    std::push_heap(overflow_.begin(), overflow_.end(), DueLater{});
  }
}

void WaitQueue::place(const Entry& entry, std::int64_t bucket) {
  ring_[static_cast<std::size_t>(bucket & (kBuckets - 1))].push_back(entry);
}

void WaitQueue::take_due(double now, std::vector<Entry>& out) {
  const std::int64_t target = bucket_of(now);
  if (target >= cursor_) {
    const std::size_t first_out = out.size();
    // Every bucket before the target is wholly due; the target's own bucket only partly.
    const std::int64_t last_whole = std::min(target - 1, cursor_ + kBuckets - 1);
    // The cap at one ring length keeps a long jump in time from visiting a slot twice.
    for (std::int64_t b = cursor_; b <= last_whole; ++b) {
      auto& bucket = ring_[static_cast<std::size_t>(b & (kBuckets - 1))];
      out.insert(out.end(), bucket.begin(), bucket.end());
      bucket.clear();
    }
    if (target < cursor_ + kBuckets) {
      auto& bucket = ring_[static_cast<std::size_t>(target & (kBuckets - 1))];
      auto keep = std::stable_partition(bucket.begin(), bucket.end(), [now](const Entry& e) { return e.due > now; });
      out.insert(out.end(), keep, bucket.end());
      bucket.erase(keep, bucket.end());
    }
    cursor_ = target;
    size_ -= out.size() - first_out;
  }
  pull_overflow(now, out);
}

void WaitQueue::pull_overflow(double now, std::vector<Entry>& out) {
  while (!overflow_.empty() && bucket_of(overflow_.front().due) < cursor_ + kBuckets) {
    std::pop_heap(overflow_.begin(), overflow_.end(), DueLater{});
    const Entry e = overflow_.back();
    overflow_.pop_back();
    if (e.due <= now) {
      out.push_back(e);
      --size_;
    } else {
      place(e, std::max(bucket_of(e.due), cursor_));
    }
  }
}

}  // namespace hb

// The queue of timed sequences waiting on one clock (game or real time). Waits are kept in a
// ring of short time buckets, so queueing a wait and taking the due ones cost the same however
// many sequences wait: a frame pays only for the waits that end in it. Waits further ahead than
// the ring reaches sit in a small heap until the ring comes near them.
// May touch: nothing but itself; the world owns one per clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hb {

class WaitQueue {
 public:
  struct Entry {
    double due;  // seconds on the queue's clock
    int slot;    // the world's record of the waiting sequence
    std::uint32_t generation;
  };

  WaitQueue();

  void push(const Entry& entry);
  // Appends every entry due at or before now to out, earlier buckets first and, within a
  // bucket, in the order they were queued (the same order in every run).
  void take_due(double now, std::vector<Entry>& out);
  template <class Pred>
  void remove_if(Pred stale);
  std::size_t size() const { return size_; }

 private:
  static constexpr double kBucketSeconds = 1.0 / 128.0;
  static constexpr std::int64_t kBuckets = 4096;  // about 32 seconds ahead
  static std::int64_t bucket_of(double due);
  void place(const Entry& entry, std::int64_t bucket);
  void pull_overflow(double now, std::vector<Entry>& out);

  std::vector<std::vector<Entry>> ring_;
  std::int64_t cursor_ = 0;       // the earliest bucket that can hold waits
  std::vector<Entry> overflow_;   // a min-heap by due time
  std::size_t size_ = 0;
};

template <class Pred>
void WaitQueue::remove_if(Pred stale) {
  std::size_t removed = 0;
  auto sweep = [&](std::vector<Entry>& entries) {
    const std::size_t before = entries.size();
    std::erase_if(entries, stale);
    removed += before - entries.size();
  };
  for (auto& bucket : ring_) sweep(bucket);
  sweep(overflow_);
  size_ -= removed;
  // A heap with holes cut out is no longer a heap.
  std::vector<Entry> rest;
  rest.swap(overflow_);
  size_ -= rest.size();
  for (const Entry& e : rest) push(e);
}

}  // namespace hb

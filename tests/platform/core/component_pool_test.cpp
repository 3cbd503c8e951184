// Components live in blocks of their own: every one must get memory of its own, aligned for
// its type, whatever mix of sizes comes and goes, and a freed one's memory is used again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/component.h"

namespace hb {
namespace {

struct Small : Component {
  int value = 1;
};
struct Medium : Component {
  double values[12] = {};
};
struct Large : Component {
  char bytes[2000] = {};  // beyond the pooled sizes
};
struct alignas(64) Aligned : Component {
  float lane[16] = {};
};

template <class T>
bool aligned(const T* p) {
  return reinterpret_cast<std::uintptr_t>(p) % alignof(T) == 0;
}

TEST(ComponentPool, EachGetsItsOwnAlignedMemoryThroughChurn) {
  std::vector<std::unique_ptr<Component>> live;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 400; ++i) {
      switch (i % 4) {
        case 0: live.push_back(std::make_unique<Small>()); break;
        case 1: live.push_back(std::make_unique<Medium>()); break;
        case 2: live.push_back(std::make_unique<Large>()); break;
        default: live.push_back(std::make_unique<Aligned>()); break;
      }
    }
    // Free every third, so the next round reuses holes between live ones.
    for (std::size_t i = 0; i < live.size(); i += 3) live[i].reset();
    std::erase(live, nullptr);
  }
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (const auto& c : live) {
    const auto at = reinterpret_cast<std::uintptr_t>(c.get());
    std::size_t size = sizeof(Small);
    if (auto* m = dynamic_cast<Medium*>(c.get())) {
      size = sizeof(*m);
      EXPECT_TRUE(aligned(m));
    }
    if (auto* l = dynamic_cast<Large*>(c.get())) size = sizeof(*l);
    if (auto* a = dynamic_cast<Aligned*>(c.get())) {
      size = sizeof(*a);
      EXPECT_TRUE(aligned(a));
    }
    if (auto* s = dynamic_cast<Small*>(c.get())) {
      EXPECT_EQ(s->value, 1);
    }
    spans.emplace_back(at, at + size);
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first) << "overlap at " << i;
}

TEST(ComponentPool, FreedMemoryIsUsedAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizer builds take components from the ordinary heap";
#else
  std::set<const void*> first;
  {
    std::vector<std::unique_ptr<Small>> batch;
    for (int i = 0; i < 64; ++i) batch.push_back(std::make_unique<Small>());
    for (const auto& s : batch) first.insert(s.get());
  }
  std::vector<std::unique_ptr<Small>> again;
  for (int i = 0; i < 64; ++i) again.push_back(std::make_unique<Small>());
  const auto reused = std::count_if(again.begin(), again.end(), [&](const auto& s) { return first.count(s.get()) > 0; });
  EXPECT_EQ(reused, 64);
#endif
}

}  // namespace
}  // namespace hb

/*
 * Hands out component memory by size class. Allocation tries the class's free list, then the
 * unused tail of its block, then a new block; release pushes the cell back on the list. Blocks are
 * kept rather than returned to the heap, and one mutex guards all classes.
 */
#include "platform/core/component_pool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace hb::component_pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer each component is its own heap allocation, so a use after free can be
// detected.
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;  // bigger components take the ordinary heap
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeCell {
  FreeCell* next;
};

struct Pools {
  std::mutex mutex;
  std::array<FreeCell*, kLargest / kGrain + 1> free{};
  std::array<char*, kLargest / kGrain + 1> fresh{};      // the unused tail of each size's block
  std::array<std::size_t, kLargest / kGrain + 1> left{};  // bytes left in that tail
  std::vector<std::unique_ptr<char[]>> blocks;
};

// Never destroyed: components of static instances may be freed after main returns.
Pools& pools() {
  static Pools* instance = new Pools;
  return *instance;
}

// Rounds up to whole grains: 40 bytes give class 3, a 48-byte cell.
std::size_t class_of(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  const std::size_t cls = class_of(size);
  const std::size_t cell = cls * kGrain;
  Pools& p = pools();
  const std::lock_guard lock(p.mutex);
  if (FreeCell* c = p.free[cls]) {
    p.free[cls] = c->next;
    return c;
  }
  if (p.left[cls] < cell) {
    // A tail too short for a cell is abandoned: 1365 cells of 48 bytes leave 16 bytes of a block
    // unused.
    p.blocks.push_back(std::make_unique<char[]>(kBlockBytes));
    p.fresh[cls] = p.blocks.back().get();
    p.left[cls] = kBlockBytes;
  }
  void* memory = p.fresh[cls];
  p.fresh[cls] += cell;
  p.left[cls] -= cell;
  return memory;
}

// The size must match the one allocated, since it alone picks the heap or the list.
void release(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  const std::size_t cls = class_of(size);
  Pools& p = pools();
  const std::lock_guard lock(p.mutex);
  p.free[cls] = new (memory) FreeCell{p.free[cls]};
}

}  // namespace hb::component_pool

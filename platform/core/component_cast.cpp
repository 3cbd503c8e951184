/*
 * Remembers, per thread, how far a base part lies from a component's address. The first request
 * for a pair runs the supplied cast on the sample and subtracts the addresses; later ones only
 * read the table.
 */
#include "platform/core/component_cast.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace hb::detail {
namespace {

struct Key {
  const std::type_info* from;
  const std::type_info* to;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    const auto a = reinterpret_cast<std::uintptr_t>(k.from);
    const auto b = reinterpret_cast<std::uintptr_t>(k.to);
    // The multiplier makes order count: a plain XOR would hash (A, B) and (B, A) alike.
    return std::hash<std::uintptr_t>{}(a * 0x9e3779b97f4a7c15ULL ^ b);
  }
};

}  // namespace

std::ptrdiff_t cast_offset(const std::type_info& from, const std::type_info& to, const Component* sample, CastFn cast) {
  // One table per thread: the main thread does nearly all of it, and no lock is needed.
  thread_local std::unordered_map<Key, std::ptrdiff_t, KeyHash> known;
  const Key key{&from, &to};
  if (const auto it = known.find(key); it != known.end()) return it->second;
  const void* cast_to = cast(sample);
  const std::ptrdiff_t offset =
      cast_to ? reinterpret_cast<const char*>(cast_to) - reinterpret_cast<const char*>(sample) : kNotCastable;
  // Failures are stored too, so a repeated miss skips the cast.
  known.emplace(key, offset);
  return offset;
}

}  // namespace hb::detail

// Casting a component to the type a search asks for, at the cost of a table lookup instead of
// a dynamic_cast: for one most-derived type the way to a base is always the same offset, so
// the first cast from each (dynamic type, asked type) pair is remembered and every later one
// adds that offset. Searches by type run every frame (a canvas above each UI element, the
// colliders of an object), and dynamic_cast compares type names on every miss.
// May touch: a table per thread, nothing else.
#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace hb {

class Component;

namespace detail {

inline constexpr std::ptrdiff_t kNotCastable = std::numeric_limits<std::ptrdiff_t>::min();
using CastFn = const void* (*)(const Component*);
// The offset from a component of dynamic type `from` to its `to` part, kNotCastable when it has none.
std::ptrdiff_t cast_offset(const std::type_info& from, const std::type_info& to, const Component* sample, CastFn cast);

}  // namespace detail

// C is Component; a parameter only so that this header needs no complete Component.
template <class T, class C = Component>
T* component_cast(const C* c) {
  using Plain = std::remove_cv_t<T>;
  if (!c) return nullptr;
  const std::ptrdiff_t offset = detail::cast_offset(typeid(*c), typeid(Plain), c, [](const Component* x) -> const void* {
    return dynamic_cast<const Plain*>(static_cast<const C*>(x));
  });
  if (offset == detail::kNotCastable) return nullptr;
  return const_cast<T*>(reinterpret_cast<const T*>(reinterpret_cast<const char*>(c) + offset));
}

}  // namespace hb

// Where components live in memory: small components are carved from large blocks, one free
// list per size, so the frame's dispatch walks memory that holds components and nothing else
// (scattered among their objects, a world of 100,000 waits on memory at every one). Larger
// components, and every component in a sanitizer build (so use-after-free is still caught),
// come from the ordinary heap. Blocks are kept for the next scene, never handed back.
// May touch: nothing but its own blocks; any thread (a mutex guards the lists).
#pragma once

#include <cstddef>

namespace hb::component_pool {

void* allocate(std::size_t size);
void release(void* memory, std::size_t size) noexcept;

}  // namespace hb::component_pool

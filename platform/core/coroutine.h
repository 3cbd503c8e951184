// The standard coroutine names. The browser build's standard library (emscripten 3.1.6)
// still keeps them under <experimental/coroutine>; there they are brought into std.
// May touch: nothing.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

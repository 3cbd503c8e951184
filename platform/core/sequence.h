// Timed sequences: C++20 coroutines that the world resumes between frames.
//
//   Sequence Door::swing() {
//     play_open();
//     co_await wait_game(1.5f);   // stands still while the game is paused
//     co_await wait_real(1.0f);   // does not
//     co_await next_frame();
//     co_await other_sequence();  // runs another sequence to its end
//   }
//
// A sequence is started on a component (Component::start_sequence) and belongs to that
// component's object: it ends when the object is deactivated or destroyed. It runs at once,
// inside the call that starts it, up to its first wait.
#pragma once

#include "platform/core/coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace hb {

class World;

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    World* world = nullptr;      // set when the sequence is started or awaited
    int slot = -1;               // the world's record of the top-level sequence
    std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  // Awaiting a sequence runs it as a part of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& child = handle_.promise();
    child.world = parent.promise().world;
    child.slot = parent.promise().slot;
    child.continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Which clock a wait counts.
enum class WaitClock : std::uint8_t { game, real, frame };

struct WaitAwaiter {
  WaitClock clock;
  double seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits of 0 seconds or less resume in the next frame, never in the same one.
inline WaitAwaiter wait_game(double seconds) { return {WaitClock::game, seconds}; }
inline WaitAwaiter wait_real(double seconds) { return {WaitClock::real, seconds}; }
inline WaitAwaiter next_frame() { return {WaitClock::frame, 0}; }

// Identifies one started sequence so its starter can stop it; a stale handle stops nothing.
struct SequenceHandle {
  int slot = -1;
  std::uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
};

}  // namespace hb

// Ref<T>: a reference to an engine object or component that reads null once its target has
// been removed from the world. Static instance references, fields pointing at other scene
// objects and event handlers all hold Refs, so a scene change can never leave them dangling.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace hb {

class Trackable;

// The shared cell every Ref to one target reads; the target clears it when it goes away.
struct Anchor {
  Trackable* target = nullptr;
};

class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { revoke(); }

  const std::shared_ptr<Anchor>& anchor() const {
    if (!anchor_) anchor_ = std::make_shared<Anchor>(Anchor{const_cast<Trackable*>(this)});
    return anchor_;
  }

 protected:
  // From here on every Ref to this target reads null.
  void revoke() {
    if (anchor_) anchor_->target = nullptr;
  }

 private:
  mutable std::shared_ptr<Anchor> anchor_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: a raw pointer converts implicitly, as a reference assignment would
    if (target) anchor_ = static_cast<const Trackable*>(target)->anchor();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!anchor_ || !anchor_->target) return nullptr;
    return static_cast<T*>(anchor_->target);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Two Refs are equal when they name the same live target (two dead ones are both null).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  void reset() { anchor_.reset(); }

 private:
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace hb

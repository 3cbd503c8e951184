// The card's carousel state and how scene files spell it.
#include "menu/animation_checker.h"

#include <array>
#include <string_view>

namespace hb {

namespace {

using State = AnimationChecker::State;

// Pairs each card state with its text; name_of searches it one way and the codec's read the other,
// while its size also limits the numbers that read accepts.
constexpr std::array<std::pair<State, std::string_view>, 4> kNames{{
    {State::leftState, "leftState"},
    {State::leftMostState, "leftMostState"},
    {State::rightState, "rightState"},
    {State::rightMostState, "rightMostState"},
}};

}  // namespace

// The returned pointer is to a string literal, so it ends in a null and never expires.
const char* AnimationChecker::name_of(State state) {
  for (const auto& [value, name] : kNames) {
    if (value == state) return name.data();
  }
  return "leftState";
}

void FieldCodec<AnimationChecker::State>::read(AnimationChecker::State& out, const Json& j, LoadContext&) {
  // Numbers are range-checked before the cast: 2 becomes rightState, while 4 or -1 throws
  // FieldError.
  if (j.is_number_integer()) {
    const auto n = j.get<long long>();
    if (n < 0 || n >= static_cast<long long>(kNames.size())) {
      throw FieldError("a card state is 0 to 3, not " + std::to_string(n));
    }
    out = static_cast<State>(n);
    return;
  }
  if (j.is_string()) {
    for (const auto& [value, name] : kNames) {
      if (j.get<std::string>() == name) {
        out = value;
        return;
      }
    }
  }
  throw FieldError("not a card state: " + j.dump() + " (leftState, leftMostState, rightState or rightMostState)");
}

}  // namespace hb

// Remembers which carousel animation a house card played last, so that the house selection
// knows whether the card is the centred one or parked off-centre. One per card.
// May touch: nothing.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace hb {

class AnimationChecker : public Component {
 public:
  enum class State { leftState = 0, leftMostState = 1, rightState = 2, rightMostState = 3 };

  State state = State::leftState;

  // Centred: the card last slid in (left or right).
  bool centred() const { return state == State::leftState || state == State::rightState; }

  static const char* name_of(State state);
};

// Scenes and dumps write the state by its name ("rightState"); its number is read too.
template <>
struct FieldCodec<AnimationChecker::State> {
  static void read(AnimationChecker::State& out, const Json& j, LoadContext&);
  static Json write(AnimationChecker::State v) { return AnimationChecker::name_of(v); }
  static std::string kind() { return "leftState | leftMostState | rightState | rightMostState"; }
};

}  // namespace hb

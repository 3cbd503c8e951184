#include "house/opponents/out_side_house.h"

#include <string>

#include "platform/physics/physics.h"
#include "state/layers.h"

namespace hb {

namespace {

constexpr double kRestSeconds = 6.5;  // real time

}  // namespace

void OutSideHouse::on_trigger_enter(Collider& other) {
  if (DontRepeat || other.object().layer() != layers::kThrowable) return;
  start_sequence(Resset());
  ++Counting_objects;
  // Past the number asked for, the label stays at 0 while the count goes on.
  if (Objectsto_ThrowText && Number_Objectstothrow >= Counting_objects) {
    Objectsto_ThrowText->text = std::to_string(Number_Objectstothrow - Counting_objects);
  }
  DontRepeat = true;
}

Sequence OutSideHouse::Resset() {
  co_await wait_real(kRestSeconds);
  DontRepeat = false;
}

}  // namespace hb

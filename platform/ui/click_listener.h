// A service that hears every button click that runs, with the button: how a recorder learns
// what the player pressed without the buttons knowing who listens. At most one per world.
// May touch: nothing; the listener decides what it keeps.
#pragma once

#include "platform/core/world.h"

namespace hb::ui {

class Button;

class ClickListener : public Service {
 public:
  virtual void clicked(const Button& button) = 0;
};

}  // namespace hb::ui

// A word that stands beside a sign told by colour, for players who cannot tell the colours
// apart: put on an object with a Text, it shows `cue` while the player's colour-blind-safe
// setting is on and nothing otherwise. Read every frame, so the setting shows at once.
// May touch: the Text on its own object.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hb::ui {

class ColourCue : public Component {
 public:
  std::string cue;

  void update() override;
};

// Whether the player asked for shapes and words beside colours.
bool colour_cues_on(const World& world);

}  // namespace hb::ui

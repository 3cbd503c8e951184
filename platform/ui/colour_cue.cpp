/*
 * Keeps a Text in step with the colour-cue preference, writing to it only when the wanted words
 * differ.
 */
#include "platform/ui/colour_cue.h"

#include "platform/core/world.h"
#include "platform/input/player_settings.h"
#include "platform/services/prefs.h"
#include "platform/ui/text.h"

namespace hb::ui {

bool colour_cues_on(const World& world) { return world.prefs().get_int(kColourCuesKey, 0) != 0; }

void ColourCue::update() {
  Text* text = object().get_component<Text>();
  if (!text) return;
  // Either branch yields a temporary string, which this reference keeps alive until the function
  // ends.
  const std::string& wanted = colour_cues_on(world()) ? cue : std::string();
  if (text->text != wanted) text->text = wanted;
}

}  // namespace hb::ui

/*
 * Latches on the first tagged entry and sounds one clip.
 */
#include "house/opponents/approach_warning.h"

#include "platform/audio.h"
#include "platform/physics/physics.h"
#include "state/sound_rules.h"

namespace hb {

void ApproachWarning::on_trigger_enter(Collider& other) {
  if (warned || !other.object().compare_tag("Neighbour")) return;
  // Set before the sound check, so a muted entry uses it up too.
  warned = true;
  if (auto* source = get_component<AudioSource>(); source && sfx_on(prefs())) source->play_one_shot(source->clip);
}

}  // namespace hb

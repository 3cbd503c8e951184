// The city cinematic's hand-over: its sound object stops, and the city controller hides the
// skip button and shows the mission text (reached through its link, since house code does not
// include the city folder). Outside a city scene only the sound part applies.
#include "house/player/start_animation_trigger.h"

#include "platform/core/random.h"
#include "state/city_mode_link.h"

namespace hb {

void StartAnimationTrigger::Play_AnimationSound() {
  if (animationSounds.empty()) return;
  sound = random().range(0, static_cast<int>(animationSounds.size()));
  if (const Ref<Object>& chosen = animationSounds[static_cast<std::size_t>(sound)]) chosen->set_active(true);
}

void StartAnimationTrigger::ShowInstructionPanel() {
  if (CityModeLink* city = CityModeLink::cityModeGameController_Instance.get()) city->cinematic_over();
  if (sound < 0 || sound >= static_cast<int>(animationSounds.size())) return;
  if (const Ref<Object>& playing = animationSounds[static_cast<std::size_t>(sound)]) playing->set_active(false);
}

}  // namespace hb

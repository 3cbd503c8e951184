// The city cinematic's hand-over. Hiding the skip button and showing the mission panel are the
// city controller's objects; they join here once the city controller exists. Until then the
// cinematic's own part (its sound object) is done in full.
#include "house/player/start_animation_trigger.h"

#include "platform/core/random.h"

namespace hb {

void StartAnimationTrigger::Play_AnimationSound() {
  if (animationSounds.empty()) return;
  sound = random().range(0, static_cast<int>(animationSounds.size()));
  if (const Ref<Object>& chosen = animationSounds[static_cast<std::size_t>(sound)]) chosen->set_active(true);
}

void StartAnimationTrigger::ShowInstructionPanel() {
  if (sound < 0 || sound >= static_cast<int>(animationSounds.size())) return;
  if (const Ref<Object>& playing = animationSounds[static_cast<std::size_t>(sound)]) playing->set_active(false);
}

}  // namespace hb

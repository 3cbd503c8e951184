/*
 * Collects the audio sources on this object at start, then does nothing each frame until the
 * player controller reports the key. From then on the sound swap runs one time, and an open main
 * door starts the delayed finish.
 */
#include "house/outcomes/levels/level14_manager.h"

#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr float kFinishWait = 5;

}  // namespace

void Level14_manager::start() {
  // Emptied first, so that indexes 0 and 1 mean this object's own sources even if the registered
  // field already held entries.
  Baby_SoundEffects.clear();
  for (AudioSource* source : object().get_components<AudioSource>()) Baby_SoundEffects.emplace_back(source);
  // With fewer than two sources this stays null, and update then only disables the first one.
  Baby_Laughing = Baby_SoundEffects.size() > 1 ? Baby_SoundEffects[1] : nullptr;
}

void Level14_manager::update() {
  if (!Game_Controls || !Game_Controls->Key_Picked) return;
  if (!CalledOnce) {
    if (Baby_Laughing) Baby_Laughing->set_enabled(true);
    if (!Baby_SoundEffects.empty() && Baby_SoundEffects[0]) Baby_SoundEffects[0]->set_enabled(false);
    CalledOnce = true;
  }
  // Reached on every frame with the door open; Call_Once lets only the first start the wait.
  if (Game_Controls->Main_doorOpened) finish_once(Call_Once, kFinishWait);
}

void Level14_manager::register_type(Registry& registry) {
  using L = Level14_manager;
  registry.add<L>("Level14_manager")
      .inherit<LevelScript>()
      .field("Baby_SoundEffects", &L::Baby_SoundEffects)
      .field("Baby_Laughing", &L::Baby_Laughing)
      .field("Call_Once", &L::Call_Once)
      .field("CalledOnce", &L::CalledOnce);
}

}  // namespace hb

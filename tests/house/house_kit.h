// What every house fixture needs before its own objects: an empty scene that reads as house N
// (the build index decides each house's rules), sound clips of a chosen length, and the
// statics that outlive a scene put back, so one test's level cannot leak into the next.
#pragma once

#include <memory>
#include <string>

#include "house/outcomes/time_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"
#include "platform/core/world_driver.h"
#include "state/game_manager.h"

namespace hb::test {

// A clip as the sound list would give it: only its name and length matter to the game.
inline std::shared_ptr<const AudioClip> make_audio_clip(const std::string& name, float length = 0.5f) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = length;
  return clip;
}

// The house-mode values that outlive a scene, as a fresh process has them.
inline void reset_house_statics() {
  GameManager::gameStart = false;
  TimeManager::extraTime = false;
  TimeManager::is_failed = false;
}

// Replaces the world's scene with an empty one that has house's build index and name.
inline void enter_house(World& world, int house) {
  world.request_scene_load({house, "House" + std::to_string(house)}, [](World&) { return true; });
  WorldDriver(world).flush_scene_load();
}

}  // namespace hb::test

// House 14's plot: take the key and open the main door. The baby cries in the nursery until
// the key is taken, then laughs.
// May touch: the audio sources on its object, the player controller's flags.
#pragma once

#include <vector>

#include "house/outcomes/levels/level_script.h"
#include "platform/audio.h"

namespace hb {

class Level14_manager : public LevelScript {
 public:
  std::vector<Ref<AudioSource>> Baby_SoundEffects;  // this object's sources, taken at start
  Ref<AudioSource> Baby_Laughing;                   // the second of them
  bool Call_Once = false;   // finish
  bool CalledOnce = false;  // baby sounds

  void start() override;
  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb

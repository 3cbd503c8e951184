// The city level selection on the menu's street-crimes panel: ten level buttons, a lock over
// each level not yet open, and the load of "CityMode" for the chosen one. Its static level
// number outlives the scene, so the city scene can read what was chosen before the load.
// May touch: its lock objects and advert overlay, the Prefs ("CityModeLevelsUnlocked"), the
// menu controller's banner calls, the advert seam, the Device, the scene manager, CommonInfo.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hb {

class CityModeLevelSelection : public Component {
 public:
  static inline int cityLevelNum = 0;  // the chosen city level, 0..9

  Ref<Object> loadingAdPanel;
  std::vector<Ref<Object>> locks;  // one per level button, in level order

  void on_enable() override;

  void LoadLevel(int levelNum);

  Sequence advert_sequence();
  Sequence loading_sequence();

  // A level the player may start: 0 up to the stored "CityModeLevelsUnlocked".
  bool level_open(int levelNum) const;
};

}  // namespace hb

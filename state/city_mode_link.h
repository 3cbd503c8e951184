// What the house-side components shared with the city scene (the level timer, the cinematic's
// hand-over) may ask of the city level in play, without including the city folder. The city
// controller derives from this and stores itself in the instance; a set instance is the sign
// that the running scene is a city level. May touch: nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class CityModeLink : public Component {
 public:
  // The controller of the running city scene; reads null once that scene is gone, so it is
  // unset in every other scene.
  static inline Ref<CityModeLink> cityModeGameController_Instance;

  static bool city_mode() { return static_cast<bool>(cityModeGameController_Instance); }

  virtual void ObjectHide_Show(bool value) = 0;
  virtual void StoplevelSounds() = 0;
  virtual void disable_gameplay_music() = 0;
  virtual void ShowRecBanner() = 0;
  virtual void ShowAds(bool flag) = 0;
  // The cinematic has ended or was skipped: hide its skip button, show the mission panel.
  virtual void cinematic_over() = 0;
};

}  // namespace hb

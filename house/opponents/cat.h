// A harmless animal (a cat or another creature) that walks a loop of waypoints as scenery,
// on the same waypoint walk as the neighbour's patrol, its walk cycle playing all the while.
// May touch: its own transform and clip player.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

// A cat's walk cycle plays this much faster than another animal's.
inline constexpr float kCatWalkSpeed = 5.0f;
inline constexpr float kAnimalWalkSpeed = 2.0f;

class Cat : public Component {
 public:
  std::shared_ptr<const AnimationClip> Walk;  // the walk cycle
  std::shared_ptr<const AnimationClip> idle;  // not played
  Ref<ClipPlayer> Enimation;                  // taken at start
  std::vector<Ref<Object>> Dino_Path;         // from the scene: the loop of waypoints
  float Speed = 0;                            // from the scene: units per second
  int Count_Length = 0;                       // the target is Dino_Path[length - Count_Length]
  bool IsCat = false;                         // from the scene: the faster walk cycle

  void start() override;
  void update() override;
};

}  // namespace hb

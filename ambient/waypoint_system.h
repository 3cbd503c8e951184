// A walking animal that patrols its waypoints (in order or at random) and stops beside the
// player: while the player stands in its trigger volume it idles with its body held still,
// and walks on when he leaves. Without waypoints it idles for good.
// May touch: its own transform, clip player and rigid body, the animator `dog`.
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class Collider;

class WaypointSystem : public Component {
 public:
  Ref<Animator> dog;                // from the scene: its "idle" flag follows the walk
  std::vector<Ref<Object>> Waypoints;  // from the scene
  int num = 0;                      // the waypoint walked to
  float minDist = 0;                // from the scene: arrival distance
  float Speed = 0;                  // from the scene: units per second
  float dist = 0;                   // distance to Waypoints[num], this frame
  bool rand = false;                // from the scene: the next waypoint at random
  bool go = true;                   // walking
  std::string noWaypointClip = "idle";  // from the scene: the clip played with no waypoints

  void update() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  ClipPlayer* clips() const { return get_component<ClipPlayer>(); }
  void next_waypoint();
  void hold_body(int constraints);
};

}  // namespace hb

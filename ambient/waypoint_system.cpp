/*
 * Each frame update measures the distance to the current waypoint, then either turns and steps
 * towards it or picks the next one. The trigger callbacks pause and resume this through go, and
 * switch the clips, the animator's flag and the body's constraints to match. An empty list clears
 * go, so the walking code is not reached.
 */
#include "ambient/waypoint_system.h"

#include <glm/glm.hpp>

#include "house/opponents/waypoint_walk.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace hb {

void WaypointSystem::update() {
  if (Waypoints.empty()) {
    go = false;
    if (ClipPlayer* c = clips()) c->play(noWaypointClip);
    if (dog) dog->set_bool("idle", true);
  } else {
    // A scene value past the end starts the walk over rather than walking to nowhere.
    if (num < 0 || num >= static_cast<int>(Waypoints.size())) num = 0;
    const Object* waypoint = Waypoints[static_cast<std::size_t>(num)].get();
    // num is not advanced here, so the walk waits on a missing waypoint.
    if (!waypoint) return;
    dist = glm::distance(transform().position(), waypoint->transform().position());
  }
  if (!go) return;
  if (dist > minDist) {
    Transform& body = transform();
    // Needs no test: go is still true only when the branch above found a live waypoint.
    const glm::vec3 goal = Waypoints[static_cast<std::size_t>(num)]->transform().position();
    body.set_rotation(look_rotation(goal - body.position(), body.rotation()));
    body.translate(body.forward() * (Speed * time().delta_time));
  } else {
    next_waypoint();
  }
}

void WaypointSystem::next_waypoint() {
  const int count = static_cast<int>(Waypoints.size());
  if (rand) {
    num = random().range(0, count);
  } else {
    num = num + 1 >= count ? 0 : num + 1;
  }
}

void WaypointSystem::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  ClipPlayer* c = clips();
  if (c) c->stop("walk");
  if (dog) dog->set_bool("idle", true);
  hold_body(kFreezeRotation);
  go = false;
  if (c) c->play("idle");
}

void WaypointSystem::on_trigger_exit(Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  ClipPlayer* c = clips();
  if (c) {
    c->stop("idle");
    c->play("walk");
  }
  if (dog) dog->set_bool("idle", false);
  hold_body(kFreezePositionY);
  go = true;
}

void WaypointSystem::hold_body(int constraints) {
  // Assigned whole, so the new constraints replace the earlier ones instead of adding to them.
  if (auto* body = get_component<RigidBody>()) body->constraints = constraints;
}

}  // namespace hb

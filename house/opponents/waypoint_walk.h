// The waypoint walk every patrolling mover shares (the neighbour, and the animals and vehicles
// that follow fixed paths): head for path[length - count], move by at most speed x dt, turn
// gradually towards the heading with fraction = dt, and count down once closer than 1.0,
// wrapping back to the first waypoint after the last.
// May touch: the pose or Transform it is given, nothing else.
//
// Ambient scenes move thousands of walkers a frame, so the arithmetic is written once as a
// branch-free kernel that runs either on one mover or on eight side by side (step_walkers);
// the turn is a polynomial slerp instead of acos and sines, within about 1e-6 of the exact one.
#pragma once

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hb {

class Transform;

// Closer than this to the current waypoint counts as having reached it.
inline constexpr float kWaypointReachedDistance = 1.0f;

// Where a mover stands and faces.
struct WalkPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A straight move from `from` towards `to` by at most max_step; never overshoots.
glm::vec3 move_towards(glm::vec3 from, glm::vec3 to, float max_step);

// The rotation whose +Z axis points along `direction` with world up (+Y) as up. A zero
// direction, or one straight up or down, has no such rotation: `fallback` is returned, so a
// mover standing on his target keeps facing where he faced.
glm::quat look_rotation(glm::vec3 direction, glm::quat fallback);

// Spherical interpolation from `from` to `to` along the shorter arc, fraction clamped to
// [0, 1]. Same result as glm::slerp within ~1e-6 per component, without trigonometry.
glm::quat turn_slerp(glm::quat from, glm::quat to, float fraction);

// One frame of heading for `target`: move by at most speed x dt, then turn towards the look
// rotation from the new position with fraction dt. Returns the distance left to the target.
float step_towards(WalkPose& pose, glm::vec3 target, float speed, float dt);
// The same on a scene object's world pose.
float step_towards(Transform& mover, glm::vec3 target, float speed, float dt);
// The same for many movers at once, each towards its own target at its own speed; writes the
// distance each has left. Every span must be as long as `poses`.
void step_walkers(std::span<WalkPose> poses, std::span<const glm::vec3> targets, std::span<const float> speeds,
                  float dt, std::span<float> distances_left);

// Index of the current waypoint for a countdown: length - count. Only meaningful while
// 1 <= count <= length; see keep_countdown_in_range.
constexpr int waypoint_target_index(int path_length, int count_length) { return path_length - count_length; }

// A countdown outside 1..length (a scene value or a path that changed length) points at no
// waypoint; it starts over at the first one. Returns true when it had to.
bool keep_countdown_in_range(int& count_length, int path_length);

// What reaching the current waypoint did to the countdown.
struct CountdownStep {
  bool reached = false;  // the mover was closer than kWaypointReachedDistance
  bool wrapped = false;  // the countdown ran out and starts over at the first waypoint
};

// Counts down once the mover is within reach (closer than `arrival`) of the current waypoint;
// at 0 or less it wraps back to the path length (the next target is waypoint 0 again).
// Vehicles and planes take their waypoints wider than the walkers do.
CountdownStep count_down_waypoint(int& count_length, int path_length, float distance_left,
                                  float arrival = kWaypointReachedDistance);

}  // namespace hb

// The behaviour the street's vehicles, the plane and the bridge animal share: a loop of
// positions walked for ever (0, 1, ..., last, 0, ...), moving at Speed and turning smoothly
// towards the next position, which counts as reached within 3 units.
// May touch: its own transform; the world's follower batch (its own service, below).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "house/opponents/waypoint_walk.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace hb {

// Wider than a walker's 1.0: a bus swings round its corner points instead of stopping on them.
inline constexpr float kFollowerArrival = 3.0f;

class PathFollower : public Component {
 public:
  std::vector<glm::vec3> Dino_Path;  // from the scene: the loop, world positions
  float Speed = 0;                   // from the scene: units per second
  int Count_Length = 0;              // path entries still to visit in this lap

  void start() override;
  void update() override;
};

// Every follower of a world, stepped together through the batch walk in the frame's first
// follower update: a street of two hundred buses costs a third of stepping them one by one.
// A follower takes part while it is enabled on an active object, as its own update would.
class FollowerBatch : public Service {
 public:
  void join(PathFollower& follower) { followers_.emplace_back(&follower); }
  void step_once(const Time& time);
  void scene_changed(World& /*world*/) override { followers_.clear(); }

 private:
  std::vector<Ref<PathFollower>> followers_;
  std::uint64_t stepped_frame_ = ~std::uint64_t{0};
  // Scratch, kept so a frame allocates nothing.
  std::vector<PathFollower*> moving_;
  std::vector<WalkPose> poses_;
  std::vector<glm::vec3> targets_;
  std::vector<float> speeds_;
  std::vector<float> left_;
};

}  // namespace hb

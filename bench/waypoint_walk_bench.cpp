// The shared waypoint walk: the ambient scenes move thousands of walkers along their paths.
// Target on one core: 10,000 walkers stepped through one frame (move, turn, count down) in
// 0.4 ms, through the batch step. For comparison only: the same frame stepping the walkers
// one by one (as a scene object's own component does: a handful per house, not thousands),
// and the same frame with glm::slerp for the turn, the textbook yardstick.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "house/opponents/waypoint_walk.h"

namespace hb {
namespace {

constexpr int kWalkers = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// A crowd keeps its walkers column by column, as a batch step wants them.
struct Crowd {
  std::vector<std::vector<glm::vec3>> paths;
  std::vector<WalkPose> poses;
  std::vector<int> counts;
  std::vector<float> speeds;
  std::vector<int> path_of;
  std::vector<glm::vec3> targets;  // scratch, refilled every frame
  std::vector<float> left;         // scratch
};

// Sixteen square-ish loops of eight waypoints; walkers start spread along them facing every
// which way, so the turns cover every angle.
Crowd make_crowd() {
  Crowd crowd;
  for (int p = 0; p < 16; ++p) {
    std::vector<glm::vec3> path;
    for (int w = 0; w < 8; ++w) {
      const float a = static_cast<float>(w) * 0.785f + static_cast<float>(p);
      path.push_back({std::cos(a) * (10.0f + p), 0.0f, std::sin(a) * (10.0f + p)});
    }
    crowd.paths.push_back(path);
  }
  for (int i = 0; i < kWalkers; ++i) {
    crowd.path_of.push_back(i % 16);
    crowd.counts.push_back(1 + i % 8);
    crowd.speeds.push_back(1.5f + static_cast<float>(i % 7) * 0.25f);
    WalkPose pose;
    pose.position = {static_cast<float>(i % 37) - 18.0f, 0.0f, static_cast<float>(i % 23) - 11.0f};
    pose.rotation = glm::angleAxis(static_cast<float>(i) * 0.618f, glm::vec3(0, 1, 0));
    crowd.poses.push_back(pose);
  }
  crowd.targets.resize(kWalkers);
  crowd.left.resize(kWalkers);
  return crowd;
}

glm::vec3 target_of(const Crowd& crowd, int i) {
  const auto& path = crowd.paths[static_cast<std::size_t>(crowd.path_of[static_cast<std::size_t>(i)])];
  const int length = static_cast<int>(path.size());
  return path[static_cast<std::size_t>(waypoint_target_index(length, crowd.counts[static_cast<std::size_t>(i)]))];
}

int path_length(const Crowd& crowd, int i) {
  return static_cast<int>(crowd.paths[static_cast<std::size_t>(crowd.path_of[static_cast<std::size_t>(i)])].size());
}

// One frame: pick each walker's waypoint, step them all, count down those that arrived.
void step_crowd(Crowd& crowd) {
  for (int i = 0; i < kWalkers; ++i) crowd.targets[static_cast<std::size_t>(i)] = target_of(crowd, i);
  step_walkers(crowd.poses, crowd.targets, crowd.speeds, kFrame, crowd.left);
  for (int i = 0; i < kWalkers; ++i) {
    count_down_waypoint(crowd.counts[static_cast<std::size_t>(i)], path_length(crowd, i),
                        crowd.left[static_cast<std::size_t>(i)]);
  }
}

// The same frame one walker at a time (as a scene object's component steps itself).
void step_crowd_one_by_one(Crowd& crowd) {
  for (int i = 0; i < kWalkers; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float left = step_towards(crowd.poses[k], target_of(crowd, i), crowd.speeds[k], kFrame);
    count_down_waypoint(crowd.counts[k], path_length(crowd, i), left);
  }
}

// The same frame with the textbook turn, for comparison only.
void step_crowd_glm(Crowd& crowd) {
  for (int i = 0; i < kWalkers; ++i) {
    const auto k = static_cast<std::size_t>(i);
    WalkPose& pose = crowd.poses[k];
    const glm::vec3 target = target_of(crowd, i);
    pose.position = move_towards(pose.position, target, crowd.speeds[k] * kFrame);
    const glm::vec3 heading = target - pose.position;
    pose.rotation = glm::slerp(pose.rotation, look_rotation(heading, pose.rotation), kFrame);
    count_down_waypoint(crowd.counts[k], path_length(crowd, i), glm::length(heading));
  }
}

template <void (*Step)(Crowd&)>
void run_frames(benchmark::State& state) {
  Crowd crowd = make_crowd();
  for (auto _ : state) {
    Step(crowd);
    benchmark::DoNotOptimize(crowd.poses.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWalkers);
}

void BM_WaypointWalk10000(benchmark::State& state) { run_frames<step_crowd>(state); }
BENCHMARK(BM_WaypointWalk10000)->Unit(benchmark::kMillisecond);

void BM_WaypointWalk10000OneByOne(benchmark::State& state) { run_frames<step_crowd_one_by_one>(state); }
BENCHMARK(BM_WaypointWalk10000OneByOne)->Unit(benchmark::kMillisecond);

void BM_WaypointWalk10000GlmSlerp(benchmark::State& state) { run_frames<step_crowd_glm>(state); }
BENCHMARK(BM_WaypointWalk10000GlmSlerp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb

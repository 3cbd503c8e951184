// A world with the Animation service and helpers that build clips and controllers from
// inline JSON, so each test shows the asset it plays.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/core/transform.h"
#include "tests/platform/test_world.h"

namespace hb::test {

class AnimationFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;  // exact in binary, so clip times land on keys

  AnimationFixture() { world.add_service<Animation>(); }

  std::shared_ptr<const AnimationClip> make_clip(const std::string& name, const std::string& json) {
    auto c = parse_animation_clip(Json::parse(json), name, name + ".json");
    clips_[name] = c;
    return c;
  }

  std::shared_ptr<const AnimatorController> make_controller(const std::string& name, const std::string& json) {
    return parse_animator_controller(Json::parse(json), name, name + ".json", [this](std::string_view clip) {
      auto it = clips_.find(std::string(clip));
      if (it == clips_.end()) throw AssetError("no clip " + std::string(clip));
      return it->second;
    });
  }

  // Frames of kDt; the first frame after a state starts shows its time 0.
  void frames(int n) { tw.frames(n, kDt); }

  // Local yaw in degrees, within (-180, 180].
  static float yaw(const Object& o) {
    float y = quat_to_euler_degrees(o.transform().local_rotation).y;
    while (y > 180.0f) y -= 360.0f;
    while (y <= -180.0f) y += 360.0f;
    return y;
  }

  TestWorld tw;
  World& world = tw.world;

 private:
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace hb::test

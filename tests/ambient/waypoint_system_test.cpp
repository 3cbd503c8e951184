// The waypoint walker: its round of waypoints (in order or at random), stopping beside the
// player and going on when he leaves, and idling for good without waypoints.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ambient/waypoint_system.h"
#include "platform/animation.h"
#include "platform/physics/physics.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Builds a walker with its clips, body, a separate animator and a tagged player, then steps it in
// eighth-second frames. Each test first adds its waypoints, if it has any, and then reads the
// target index num, the go flag and the position. The player's coming and going is played by
// calling the trigger handlers directly, so no physical overlap has to be staged. Stopping and
// going on must show in four places together: the go flag, the body's constraints, the animator's
// idle bool and the playing clip.
constexpr float kDt = 0.125f;

struct Walker : test::TestWorld {
  Walker() {
    install_animation(world);
    Object& o = world.create_object("Goat");
    clips = &o.add_component<ClipPlayer>();
    // Keeps the player from starting a clip by itself, so whatever plays later was started by the
    // walker.
    clips->play_automatically = false;
    auto* library = world.service<AssetLibrary>();
    clips->add_clip(cycle("walk"));
    clips->add_clip(cycle("idle"));
    body = &o.add_component<RigidBody>();
    walker = &o.add_component<WaypointSystem>();
    walker->Speed = 2.0f;
    walker->minDist = 0.5f;
    Object& a = world.create_object("Animator");
    animator = &a.add_component<Animator>();
    animator->controller = library->get<AnimatorController>("city_dog");  // has the "idle" bool
    // The animator sits on another object, so the walker reaches it only through this field.
    walker->dog = animator;
    player = &world.create_object("Player");
    player->set_tag("Player");
    player_body = &player->add_component<CapsuleCollider>();
  }
  static std::shared_ptr<AnimationClip> cycle(const char* name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->loop = true;
    return clip;
  }
  // Call order sets the index that num refers to. Add waypoints before the first frame, since a
  // walker that finds none idles for good.
  Object& waypoint(glm::vec3 at) {
    Object& w = world.create_object("Waypoint");
    w.transform().set_position(at);
    walker->Waypoints.emplace_back(&w);
    return w;
  }
  ClipPlayer* clips = nullptr;
  RigidBody* body = nullptr;
  WaypointSystem* walker = nullptr;
  Animator* animator = nullptr;
  Object* player = nullptr;
  CapsuleCollider* player_body = nullptr;
};

TEST(WaypointSystem, WalksToEachWaypointInTurnAndWrapsAround) {
  Walker w;
  w.waypoint({0, 0, 4});
  w.waypoint({4, 0, 4});
  w.frames(1, kDt);
  // The full 4 m, not 3.75: the distance is measured before the frame's step of 0.25 m.
  EXPECT_FLOAT_EQ(w.walker->dist, 4.0f);
  w.frames(16, kDt);  // 4 m at 2 m/s
  EXPECT_EQ(w.walker->num, 1);
  int frames = 0;
  // The cap of 40 frames ends the loop even if the walker never arrives; the check on num below
  // then fails.
  while (w.walker->num == 1 && frames < 40) {
    w.frames(1, kDt);
    ++frames;
  }
  EXPECT_EQ(w.walker->num, 0) << "after the last, the first again";
  EXPECT_LE(glm::distance(w.walker->transform().position(), glm::vec3(4, 0, 4)), 0.5f) << "within minDist";
  // 4 m less the 0.5 m arrival distance takes about 14 frames, and a few of them may have passed
  // before the count began, hence 12.
  EXPECT_GE(frames, 12) << "some 4 m at 2 m/s, less the arrival distance";
}

TEST(WaypointSystem, StopsBesideThePlayerAndGoesOnWhenHeLeaves) {
  Walker w;
  w.waypoint({0, 0, 10});
  w.frames(4, kDt);
  const glm::vec3 met = w.walker->transform().position();
  w.walker->on_trigger_enter(*w.player_body);
  EXPECT_FALSE(w.walker->go);
  EXPECT_EQ(w.body->constraints, kFreezeRotation);
  EXPECT_TRUE(w.animator->get_bool("idle"));
  EXPECT_EQ(w.clips->playing_clip(), "idle");
  // A walker still moving would cover 2 m in these 8 frames.
  w.frames(8, kDt);
  EXPECT_EQ(w.walker->transform().position(), met) << "it waits beside him";
  w.walker->on_trigger_exit(*w.player_body);
  EXPECT_TRUE(w.walker->go);
  EXPECT_EQ(w.body->constraints, kFreezePositionY);
  EXPECT_FALSE(w.animator->get_bool("idle"));
  EXPECT_EQ(w.clips->playing_clip(), "walk");
  w.frames(4, kDt);
  // Four frames at 2 m/s make 1 m; the bound of 0.9 leaves room for rounding.
  EXPECT_GT(w.walker->transform().position().z, met.z + 0.9f);
}

TEST(WaypointSystem, SomeoneElseInTheVolumeChangesNothing) {
  Walker w;
  w.waypoint({0, 0, 10});
  w.frames(1, kDt);
  Object& cat = w.world.create_object("Player");  // the name alone is not enough
  w.walker->on_trigger_enter(cat.add_component<BoxCollider>());
  EXPECT_TRUE(w.walker->go);
}

TEST(WaypointSystem, WithoutWaypointsItIdlesForGood) {
  Walker w;
  w.frames(2, kDt);
  EXPECT_FALSE(w.walker->go);
  EXPECT_TRUE(w.clips->is_playing("idle")) << "the no-waypoint clip";
  EXPECT_TRUE(w.animator->get_bool("idle"));
  EXPECT_EQ(w.walker->transform().position(), glm::vec3(0.0f));
}

TEST(WaypointSystem, RandomNextWaypointStaysWithinThePath) {
  Walker w;
  w.walker->rand = true;
  // The waypoints lie within 2 m of the start, far inside this distance, so a new one is drawn
  // each frame and 60 frames give 60 draws.
  w.walker->minDist = 100.0f;  // every frame counts as arrived
  for (int i = 0; i < 3; ++i) w.waypoint({static_cast<float>(i), 0, 0});
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 60; ++i) {
    w.frames(1, kDt);
    // These bounds are asserted because num indexes the tally just below.
    ASSERT_GE(w.walker->num, 0);
    ASSERT_LT(w.walker->num, 3);
    ++seen[static_cast<std::size_t>(w.walker->num)];
  }
  for (int n : seen) EXPECT_GT(n, 0) << "every waypoint comes up";
}

}  // namespace
}  // namespace hb

// The dog: what a player walking into its detection volume sets off (bark, turning points
// off, camera cut, chase, the level's failure), the turns and their length, the turning
// points' test of the body, the safe zone and the watching figure.
#include <cmath>

#include <gtest/gtest.h>

#include "house/opponents/dog.h"
#include "house/opponents/dog_lookaround.h"
#include "house/opponents/dog_trigger_handler.h"
#include "house/opponents/turn_dog.h"
#include "house/player/camera_changer.h"
#include "platform/render/camera.h"
#include "tests/house/house_kit.h"
#include "tests/house/opponents/watchers_fixture.h"

namespace hb {
namespace {

using test::watchers::WatchedHouse;

// Degrees about the vertical axis: 0 faces +Z and 90 faces +X. A half turn can read as 180 or
// -180, so tests that may meet one compare the absolute value.
float yaw_of(const Object& o) { return o.transform().local_euler_degrees().y; }

// Builds a complete dog in a fresh house for each test. The dog has two trigger colliders with
// separate jobs: the box on the root notices the player, while the capsule on a child is what
// turning points react to. Tests add cameras, zones or turning points as they need them.
class DogTest : public ::testing::Test {
 protected:
  DogTest() {
    Object& root = house.world.create_object("Dog");
    root.set_tag("dog");
    for (const char* part : {"Body", "Head", "LegFL", "LegFR", "LegBL", "LegBR", "Tail"}) {
      house.world.create_object(part, &root);
    }
    detection = &root.add_component<BoxCollider>();
    detection->is_trigger = true;
    voice = &root.add_component<AudioSource>();
    animator = &root.add_component<Animator>();
    // The chase gets its forward movement from the run clip, so without root motion the dog would
    // turn towards the player but not close in.
    animator->apply_root_motion = true;
    animator->controller = house.asset<AnimatorController>("dog");
    dog = &root.add_component<Dog>();
    dog->move = house.asset<AnimationClip>("dog_walk");
    dog->turn_left = house.asset<AnimationClip>("dog_turn_left");
    dog->turn_right = house.asset<AnimationClip>("dog_turn_right");
    // A made clip gives the bark a known length, which must still be sounding when the bark test
    // enters a second time without running a frame.
    dog->Bark_clip = test::make_audio_clip("dog_bark", 0.5f);
    turner_a = &house.world.create_object("TurnA");
    turner_b = &house.world.create_object("TurnB");
    dog->Dog_turners = {turner_a, turner_b};
    // The child bears the name "Dog" because turning points check the name of the collider's own
    // object as well as its shape.
    body = &house.world.create_object("Dog", &root).add_component<CapsuleCollider>();
    body->is_trigger = true;
  }

  // A camera changer with its two cameras, as a scene with a dog has.
  cameraChanger& add_camera_changer() {
    // The cut camera starts inactive and not main, so finding it active after a catch proves that
    // the catch made the switch.
    Object& main = house.world.create_object("MainCamera", house.player);
    main.add_component<Camera>();
    Object& cut = house.world.create_object("DogCam");
    cut.add_component<Camera>().main = false;
    cut.set_active(false);
    auto& changer = house.world.create_object("CameraChanger").add_component<cameraChanger>();
    changer.mainCam = &main;
    changer.AnimCam = &cut;
    return changer;
  }

  // Calls the handler without moving anyone. The dog therefore regards him as inside its volume
  // until a test calls the exit handler or a safe zone switches the box off, however far apart the
  // two stand.
  void player_walks_in() { dog->on_trigger_enter(*house.player_body); }

  // Owns the world that holds everything the pointers below refer to.
  WatchedHouse house;
  BoxCollider* detection = nullptr;
  CapsuleCollider* body = nullptr;
  AudioSource* voice = nullptr;
  Animator* animator = nullptr;
  Dog* dog = nullptr;
  Object* turner_a = nullptr;
  Object* turner_b = nullptr;
};

// No frame runs between the entry and the checks, so all of these effects must happen within the
// enter call itself.
TEST_F(DogTest, PlayerWalkingInSetsOffBarkChaseCutAndTheLuckChance) {
  cameraChanger& cut = add_camera_changer();
  house.begin_play();
  player_walks_in();
  EXPECT_EQ(test::outcomes::one_shots(*voice), 1) << "the bark";
  EXPECT_TRUE(animator->get_bool("run"));
  EXPECT_FALSE(animator->get_bool("left"));
  EXPECT_FALSE(animator->get_bool("right"));
  EXPECT_FALSE(turner_a->active_self());
  EXPECT_FALSE(turner_b->active_self());
  EXPECT_TRUE(cut.AnimCam->active_self()) << "the cut shows the dog";
  EXPECT_FALSE(cut.mainCam->get_component<Camera>()->enabled());
  EXPECT_TRUE(house.luck_chance_shown());
  EXPECT_TRUE(house.timer->chanceGiven);
  EXPECT_EQ(house.timer->loss_reason, LossReason::dog) << "a fail screen after this says the dog did it";
}

// The player stands 0.9 higher and 6 units away, so aiming straight at his position would tilt the
// dog by about 8.5 degrees. The pitch check shows that the height difference is left out.
TEST_F(DogTest, ChaseFacesThePlayerEveryFrameAndTheRunCarriesTheDogAtHim) {
  house.player->transform().set_position({6.0f, 0.9f, 0.0f});  // due east, standing taller
  house.begin_play();
  player_walks_in();
  house.step();
  EXPECT_NEAR(yaw_of(dog->object()), 90.0f, 0.5f);
  EXPECT_NEAR(dog->transform().local_euler_degrees().x, 0.0f, 1e-3f) << "faces him on the level";
  house.run(0.5);
  const float first = glm::distance(dog->transform().position(), house.player->transform().position());
  // The distance starts at about 6.07, so the clip must have carried the dog more than one unit
  // forward.
  EXPECT_LT(first, 5.0f) << "the run clip carries the dog";
  EXPECT_NEAR(dog->transform().position().y, 0.0f, 1e-3f);
  // Sharing the dog's x puts him straight along +Z, which makes the expected yaw 0 wherever the
  // run has brought the dog.
  house.player->transform().set_position({dog->transform().position().x, 0.9f, 8.0f});  // he dodges north
  house.step();
  EXPECT_NEAR(std::abs(yaw_of(dog->object())), 0.0f, 1.0f) << "it turns after him";
}

// The count is 1 at every check, but it stands for different sounds: first the growl, then the
// bark. A bark on top of the growl, or a second bark on top of the first, would make it 2.
TEST_F(DogTest, BarkWaitsWhileAnySoundOfItsSourcePlays) {
  house.begin_play();
  voice->play_one_shot(test::make_audio_clip("growl", 2.0f));
  player_walks_in();
  EXPECT_EQ(test::outcomes::one_shots(*voice), 1) << "the growl still sounds: no bark";
  house.run(2.5);
  // Clears the finished growl from the source, so that the one sound counted next can only be the
  // bark.
  voice->end_finished(house.world.time().real_time);
  player_walks_in();
  EXPECT_EQ(test::outcomes::one_shots(*voice), 1) << "silence again: the bark";
  player_walks_in();
  EXPECT_EQ(test::outcomes::one_shots(*voice), 1) << "the bark itself holds the next one back";
}

// At 6.0 s the chance has closed and no fail screen is up yet. The new entry then has 2.25 s to
// bring the screen, and the chance must not be offered twice.
TEST_F(DogTest, SecondCatchGoesToTheFailScreen) {
  house.begin_play();
  player_walks_in();
  house.run(6.0);  // the chance passes, play goes on
  EXPECT_FALSE(house.luck_chance_shown());
  EXPECT_FALSE(house.fail_screen_shown());
  player_walks_in();
  house.run(2.25);
  EXPECT_TRUE(house.fail_screen_shown());
  EXPECT_FALSE(house.luck_chance_shown());
  EXPECT_EQ(house.timer->loss_reason, LossReason::dog) << "the fail screen says the dog caught him";
}

// The chase keeps the player inside the volume that caught him, so no second enter comes. He
// is caught again once the chance is over, unless he got out or a safe zone switched it off.
TEST_F(DogTest, AtHisHeelsItCatchesHimAgainOnceTheChanceHasPassed) {
  // Only one entry is made in this test. The chance is open at 4.5 s and gone by 5.5 s, the fail
  // screen is up by 7.75 s, and it is still there at 12.75 s.
  house.begin_play();
  player_walks_in();
  house.run(4.5);
  EXPECT_TRUE(house.luck_chance_shown()) << "no second catch while the chance is open";
  EXPECT_FALSE(house.fail_screen_shown());
  house.run(1.0);  // the chance passes; he is still in the volume
  EXPECT_FALSE(house.luck_chance_shown());
  house.run(2.25);
  EXPECT_TRUE(house.fail_screen_shown());
  EXPECT_EQ(house.timer->loss_reason, LossReason::dog);
  house.run(5.0);
  EXPECT_TRUE(house.fail_screen_shown()) << "one loss: nothing more is called";
}

// Nine seconds is longer than the 7.75 s within which a player still in the volume is failed, so
// the absence of a fail screen means that leaving cancelled the second catch.
TEST_F(DogTest, OutOfItsVolumeHeIsNotCaughtAgain) {
  house.begin_play();
  player_walks_in();
  dog->on_trigger_exit(*house.player_body);
  house.run(9.0);
  EXPECT_FALSE(house.fail_screen_shown());
  EXPECT_TRUE(house.timer->chanceGiven);
}

// No exit call is made here: switching the box off must be enough to end the repeated catch. The
// chance already given stays spent.
TEST_F(DogTest, InASafeZoneHeIsNotCaughtAgain) {
  auto& zone = house.world.create_object("Kennel").add_component<dogTriggerHandler>();
  zone.dog = &dog->object();
  house.begin_play();
  player_walks_in();
  zone.on_trigger_enter(*house.player_body);  // the volume goes off with him still in it
  house.run(9.0);
  EXPECT_FALSE(house.fail_screen_shown());
  EXPECT_TRUE(house.timer->chanceGiven);
}

// The rejected object comes first, while the run flag is still down, so the later rise can be put
// down to the player alone.
TEST_F(DogTest, OnlyTheObjectNamedPlayerIsCaught) {
  house.begin_play();
  // Tagged "Player" but named otherwise: the dog looks at names.
  dog->on_trigger_enter(house.thing("Burglar", "Player"));
  EXPECT_FALSE(animator->get_bool("run"));
  EXPECT_FALSE(house.timer->chanceGiven);
  // Named "Player" without the tag still counts.
  house.player->set_tag("Untagged");
  player_walks_in();
  EXPECT_TRUE(animator->get_bool("run"));
}

// Each case brackets the end of the turn a quarter second either side of 2.5 clip lengths; a 1.0 s
// clip would be checked at 2.25 s and 2.75 s. The dog starts at yaw 90, so a left turn ends at 0
// and a right turn at 180, and neither result can be left over from the start.
TEST_F(DogTest, TurnLastsTwoAndAHalfClipLengthsThenFacesAlongTheBeat) {
  struct Case {
    bool left;
    const char* flag;
    float final_yaw;
  };
  for (const Case c : {Case{true, "left", 0.0f}, Case{false, "right", 180.0f}}) {
    SCOPED_TRACE(c.flag);
    dog->transform().set_local_euler_degrees({0.0f, 90.0f, 0.0f});
    auto& point = house.world.create_object("Point").add_component<turnDog>();
    point.left = c.left;
    house.step();
    point.on_trigger_enter(*body);
    const float clip = (c.left ? dog->turn_left : dog->turn_right)->length;
    // A clip without length would make the first wait below negative and the timing checks
    // meaningless, so the test stops here.
    ASSERT_GT(clip, 0.0f);
    house.run(2.5 * clip - 0.25);
    EXPECT_TRUE(animator->get_bool(c.flag)) << "still turning";
    house.run(0.5);
    EXPECT_FALSE(animator->get_bool(c.flag));
    EXPECT_EQ(animator->current_state_name(), "dog_walk");
    EXPECT_NEAR(std::abs(yaw_of(dog->object())), c.final_yaw, 0.01f);
    // Each case gets its own turning point; removing this one leaves only the new one for the next
    // turn.
    house.world.destroy(point.object());
  }
}

// Each wrong collider fails one half of the test: the detection box belongs to the dog but is no
// capsule, and the cat has a capsule under another name.
TEST_F(DogTest, TurningPointWantsTheBodyCapsuleNamedDog) {
  auto& point = house.world.create_object("Point").add_component<turnDog>();
  point.left = true;
  house.step();
  point.on_trigger_enter(*detection);  // the dog's own detection box passing through
  point.on_trigger_enter(house.world.create_object("Cat").add_component<CapsuleCollider>());
  // Gives a wrongly accepted collider a frame in which to raise the flag before it is checked.
  house.step();
  EXPECT_FALSE(animator->get_bool("left"));
  point.on_trigger_enter(*body);
  house.step();
  EXPECT_TRUE(animator->get_bool("left"));
}

// The zone acts on the box's enabled flag inside the enter and exit calls, so no frame is needed
// between them and the checks.
TEST_F(DogTest, SafeZoneSwitchesTheDetectionOffWhileThePlayerIsInIt) {
  auto& zone = house.world.create_object("Kennel").add_component<dogTriggerHandler>();
  zone.dog = &dog->object();
  // The zone looks at the tag: a "Player"-named object without it changes nothing.
  house.player->set_tag("Untagged");
  zone.on_trigger_enter(*house.player_body);
  EXPECT_TRUE(detection->enabled());
  house.player->set_tag("Player");
  zone.on_trigger_enter(*house.player_body);
  EXPECT_FALSE(detection->enabled());
  EXPECT_TRUE(body->enabled()) << "only the box is the dog's eyes";
  zone.on_trigger_exit(*house.player_body);
  EXPECT_TRUE(detection->enabled());
}

// The figure stands at the origin and its forward vector has unit length, so -1 on x and then 1 on
// z mean it faces him squarely at either distance. A frame must run after each move, because the
// facing is renewed per frame.
TEST(DogLookaround, FacesThePlayerEachFrame) {
  WatchedHouse house;
  auto& owl = house.world.create_object("Owl").add_component<Dog_Lookaround>();
  owl.Player_obj = house.player;
  house.player->transform().set_position({-3.0f, 0.0f, 0.0f});
  house.step();
  EXPECT_NEAR(owl.transform().forward().x, -1.0f, 1e-4f);
  house.player->transform().set_position({0.0f, 0.0f, 5.0f});
  house.step();
  EXPECT_NEAR(owl.transform().forward().z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hb

// Trigger volumes the player walks into: the floor number, and a passing vehicle that throws
// the player, screams, stops the joystick and loses the house 3.5 seconds later.
#include <gtest/gtest.h>

#include "house/outcomes/level_failed.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

// Puts tagged box triggers on the player, or builds them and sets them aside, and checks what the
// game controller does about them. A volume left on the player is reported by the next physics
// step; one set aside is handed to on_trigger_enter by the test itself. RoadHouse adds the panel,
// blood, sound and failure script that the controller needs for a vehicle hit.
struct VolumeHouse : PlayerHouse {
  using PlayerHouse::PlayerHouse;
  // A trigger volume around the player's feet, so the next physics step reports it.
  Collider& volume_here(const std::string& name, const std::string& tag) {
    Object& o = world.create_object(name);
    o.set_tag(tag);
    auto& box = o.add_component<BoxCollider>();
    box.is_trigger = true;
    box.size = glm::vec3(3.0f);
    // The position is read once, here; the volume does not follow a player who moves afterwards.
    o.transform().set_position(player->transform().position());
    return box;
  }
  Collider& volume_away(const std::string& name, const std::string& tag) {
    Collider& c = volume_here(name, tag);
    aside(c.object());
    return c;
  }
};

TEST(Floors, TheLastFloorEnteredCounts) {
  VolumeHouse h;
  h.step();
  EXPECT_EQ(h.gc->Player_On_Floor, 0);
  Collider& third = h.volume_here("Floor_3", "Floor_Number");
  h.step();
  EXPECT_EQ(h.gc->Player_On_Floor, 3);
  // The first volume is put aside before the second appears, so the next step has one floor to
  // report, and leaving floor 3 must not undo the change to 1.
  PlayerHouse::aside(third.object());
  h.volume_here("Floor_1", "Floor_Number");
  h.step();
  EXPECT_EQ(h.gc->Player_On_Floor, 1);
}

TEST(Floors, NamesAndTagsOutsideTheContractLeaveTheFloorAlone) {
  struct Case {
    std::string name, tag;
  };
  for (const Case& c : {Case{"Floor_5", "Floor_Number"}, Case{"Floor_2", "Untagged"}, Case{"Stairs", "Floor_Number"}}) {
    VolumeHouse h;
    h.step();
    // None of the names below carries a 4, so a floor wrongly taken from them would show.
    h.gc->Player_On_Floor = 4;
    h.gc->on_trigger_enter(h.volume_away(c.name, c.tag));
    EXPECT_EQ(h.gc->Player_On_Floor, 4) << c.name << " " << c.tag;
  }
}

struct RoadHouse : VolumeHouse {
  Level_failed& failing = world.create_object("LevelFailed").add_component<Level_failed>();
  Object& failed_panel = world.create_object("FailedPanel", hud);
  Object& blood = world.create_object("Blood");
  AudioSource& effects = source("Effects");
  RoadHouse() {
    // Panel and blood start off, so seeing them on later is the hit's doing.
    failed_panel.set_active(false);
    failing.Failed_panel = &failed_panel;
    blood.set_active(false);
    gc->Failed_script = &failing;
    gc->blood_particles = &blood;
    gc->Sound_source = &effects;
    gc->Scream_sound = clip("scream", 1.5f);
  }
};

TEST(Vehicle, HitThrowsThePlayerAndLosesTheHouseLater) {
  for (const std::string tag : {"Bus", "Tuk_Tuk"}) {
    RoadHouse h;
    h.step();
    // A quarter turn about y swings the camera's view onto the x axis, so the whole push of 8000
    // must appear in x and none in z.
    h.camera->transform().local_rotation = euler_degrees_to_quat({0, 90, 0});
    // The name stays Bus01 for both tags, so the tag decides, not the name.
    h.gc->on_trigger_enter(h.volume_away("Bus01", tag));
    RigidBody& body = *h.gc->rb_player;
    EXPECT_NEAR(body.pending_force().x, 8000.0f, 1e-2f) << tag;
    EXPECT_NEAR(body.pending_force().z, 0.0f, 1e-2f) << tag;
    EXPECT_EQ(body.constraints, kFreezeRotationX | kFreezeRotationY) << tag;
    // Pins the numeric value of the two flags together, which the symbolic check above would not
    // notice changing.
    EXPECT_EQ(body.constraints, 48);
    EXPECT_TRUE(h.blood.active_self()) << tag;
    EXPECT_TRUE(h.effects.is_sounding()) << tag;
    EXPECT_FALSE(h.joystick->activated()) << tag;
    // The two waits straddle the delay: 3.3 s is still short of 3.5, and 3.8 s is past it.
    h.seconds(3.3, kFrame);
    EXPECT_FALSE(h.failed_panel.active_self()) << tag << ": lost only after 3.5 s";
    h.seconds(0.5, kFrame);
    EXPECT_TRUE(h.failed_panel.active_self()) << tag;
  }
}

TEST(Vehicle, AHitRealOverlapCountsToo) {
  RoadHouse h;
  h.step();
  // Here the overlap is left for the physics step to find, instead of calling the handler.
  h.volume_here("TukTuk", "Tuk_Tuk");
  h.step();
  EXPECT_TRUE(h.blood.active_self());
  EXPECT_FALSE(h.joystick->activated());
}

TEST(Vehicle, UntaggedVolumeDoesNothing) {
  RoadHouse h;
  h.step();
  h.gc->on_trigger_enter(h.volume_away("Car", "Untagged"));
  EXPECT_FALSE(h.blood.active_self());
  EXPECT_TRUE(h.joystick->activated());
}

}  // namespace
}  // namespace hb::test

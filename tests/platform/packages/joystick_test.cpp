// The on-screen joystick: it drives its character relative to the character's yaw at the
// forward and side speeds, tells on_move every frame of movement and on_move_end once when
// the movement ends, and does nothing while switched off.
#include <cmath>

#include "platform/physics/character_mover.h"
#include "platform/packages/joystick.h"
#include "platform/input/player_settings.h"
#include "platform/packages/register.h"
#include "platform/physics/physics.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

using Journal = std::vector<std::string>;

class JoystickTest : public test::UiFixture {
 protected:
  JoystickTest() {
    register_package_types(Registry::instance());
    mover = &world.create_object("Player").add_component<CharacterMover>();
    Object& pad = make_rect("Joystick", make_canvas("Hud"), {0, 1}, {0, 1}, {100, -500}, {500, -100});
    stick = &pad.add_component<Joystick>();
    stick->character = mover;
    test::UiProbe& player = make_probe("Controller");
    stick->on_move.push_back(call(player, "Ping"));
    stick->on_move_end.push_back(call(player, "Add", 0));
  }
  int moves() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "Controller:Ping")); }
  int move_ends() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "Controller:Add 0")); }

  CharacterMover* mover = nullptr;
  Joystick* stick = nullptr;
};

void expect_vec_near(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(JoystickTest, DrivesTheCharacterRelativeToItsYaw) {
  struct Case {
    glm::vec3 euler;  // of the character, degrees
    glm::vec2 input;
    glm::vec3 velocity;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 0, 0}, {0, 1}, {0, 0, 3}},          // forward along +z at forward_speed
      {{0, 0, 0}, {1, 0}, {2, 0, 0}},          // sideways at side_speed
      {{0, 90, 0}, {0, 1}, {3, 0, 0}},         // turned right: forward is +x
      {{0, 90, 0}, {-1, 0}, {0, 0, 2}},        // and left is +z
      {{0, 180, 0}, {0, -0.5f}, {0, 0, 1.5f}},  // backwards, half stick
      {{0, 0, 0}, {1, 1}, {2 * d, 0, 3 * d}},  // a full diagonal stays on the unit circle
      {{30, 90, 0}, {0, 1}, {3, 0, 0}},        // looking down does not slow the walk
      {{90, 90, 0}, {0, 1}, {3, 0, 0}},        // nor does looking straight down
  };
  stick->forward_speed = 3.0f;
  stick->side_speed = 2.0f;
  for (const Case& c : cases) {
    mover->transform().set_local_euler_degrees(c.euler);
    stick->hold(c.input);
    tw.frames(1);
    SCOPED_TRACE(::testing::Message() << "yaw " << c.euler.y << " pitch " << c.euler.x << " input " << c.input.x
                                      << "," << c.input.y);
    expect_vec_near(mover->move_input(), c.velocity);
  }
}

TEST_F(JoystickTest, MoveEveryFrameWhileHeldAndMoveEndOnceOnRelease) {
  tw.frames(2);
  EXPECT_EQ(moves(), 0);
  stick->hold({0, 1});
  tw.frames(5);
  EXPECT_EQ(moves(), 5);
  EXPECT_EQ(move_ends(), 0);
  stick->release();
  EXPECT_EQ(move_ends(), 1);  // at once, inside the release
  tw.frames(3);
  EXPECT_EQ(moves(), 5);
  EXPECT_EQ(move_ends(), 1);
  EXPECT_EQ(stick->input(), glm::vec2(0, 0));
  stick->release();
  EXPECT_EQ(move_ends(), 1);
}

TEST_F(JoystickTest, AStickBackAtTheCentreEndsTheMovementOnce) {
  stick->hold({0.2f, 0.9f});
  tw.frames(2);
  stick->hold({0, 0});  // the finger is still down, the stick centred
  tw.frames(3);
  EXPECT_EQ(moves(), 2);
  EXPECT_EQ(move_ends(), 1);
  stick->release();
  EXPECT_EQ(move_ends(), 1);
}

TEST_F(JoystickTest, SwitchedOffItIgnoresHoldsAndEndsAMovement) {
  stick->hold({0, 1});
  tw.frames(2);
  stick->set_activated(false);
  EXPECT_EQ(move_ends(), 1);
  EXPECT_FALSE(stick->activated());
  stick->hold({0, 1});
  tw.frames(3);
  EXPECT_EQ(moves(), 2);
  EXPECT_EQ(stick->input(), glm::vec2(0, 0));

  stick->set_activated(true);
  stick->hold({0, 1});
  tw.frames(1);
  EXPECT_EQ(moves(), 3);
}

TEST_F(JoystickTest, HidingTheJoystickObjectEndsAMovement) {
  stick->hold({1, 0});
  tw.frames(1);
  stick->object().set_active(false);
  EXPECT_EQ(move_ends(), 1);
  EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, FingerOnThePadGivesTheStickPosition) {
  // The pad is 400x400 pixels from (100, 580) to (500, 980); its centre is (300, 780).
  ui.pointer_down({300, 580}, 1);  // top edge: full forward
  EXPECT_EQ(stick->input(), glm::vec2(0, 1));
  ui.pointer_move({400, 780}, 1);  // half-way right
  EXPECT_EQ(stick->input(), glm::vec2(0.5f, 0));
  ui.pointer_move({900, 780}, 1);  // far outside: clamped to the rim
  EXPECT_EQ(stick->input(), glm::vec2(1, 0));
  tw.frames(1);
  ui.pointer_up({900, 780}, 1);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(moves(), 1);
  EXPECT_EQ(move_ends(), 1);
}

// With the player's floating setting the stick centres where the thumb lands: landing off
// the middle asks nothing, sliding from there asks the slide. The setting is read at each
// touch; a fixed stick reads from the pad's middle.
TEST_F(JoystickTest, AFloatingStickCentresUnderTheThumb) {
  tw.prefs.set_int(kFloatingJoystickKey, 1);
  ui.pointer_down({150, 900}, 1);
  EXPECT_EQ(stick->input(), glm::vec2(0));
  ASSERT_TRUE(stick->floating_centre().has_value());
  EXPECT_EQ(*stick->floating_centre(), glm::vec2(150, 900));
  ui.pointer_move({250, 900}, 1);  // 100 pixels right of where it landed: half-way
  EXPECT_EQ(stick->input(), glm::vec2(0.5f, 0));
  ui.pointer_up({250, 900}, 1);
  EXPECT_FALSE(stick->floating_centre().has_value());
  tw.prefs.set_int(kFloatingJoystickKey, 0);
  ui.pointer_down({150, 900}, 1);  // fixed: left of the middle and below it
  EXPECT_NEAR(stick->input().x, -0.75f, 1e-5f);
  EXPECT_NEAR(stick->input().y, -0.6f, 1e-5f);
  EXPECT_FALSE(stick->floating_centre().has_value());
}

TEST_F(JoystickTest, ABodyOnTheFloorWalksAtTheForwardSpeed) {
  install_physics(world);
  Object& floor = world.create_object("Floor");
  floor.add_component<BoxCollider>().size = {100, 1, 100};
  floor.transform().set_position({0, -0.5f, 0});
  mover->transform().set_position({0, 1.0f, 0});
  tw.seconds(1.0);  // settle on the floor
  const glm::vec3 before = mover->transform().position();

  stick->forward_speed = 3.0f;
  stick->hold({0, 1});
  tw.seconds(2.0);
  stick->release();
  tw.seconds(0.5);
  const glm::vec3 moved = mover->transform().position() - before;
  EXPECT_NEAR(moved.z, 6.0f, 0.25f);
  EXPECT_NEAR(moved.x, 0.0f, 0.01f);
}

}  // namespace
}  // namespace hb

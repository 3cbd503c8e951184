// Which of a hinged door's two closing volumes may shut it: the one across the doorway from
// where the opener stood, laid out as the plan tool writes them (<door>/Behind/Door0 and
// <door>/Before/Door0); a volume laid out any other way always may.
#include <gtest/gtest.h>

#include "house/player/door_closers.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

struct ClosersLayout : test::TestWorld {
  Object& closers = world.create_object("DoorClosers");
  // A door in an east-west wall at z = 0: Behind at z = 2, Before at z = -2.
  Object& behind = closer("StudyDoor", "Behind", {0, 1.1f, 2});
  Object& before = closer("StudyDoor", "Before", {0, 1.1f, -2});

  Object& closer(const std::string& door, const std::string& side, glm::vec3 at, const std::string& name = "Door0") {
    Object* group = nullptr;
    for (Object* child : closers.children()) {
      if (child->name() == door) group = child;
    }
    if (!group) group = &world.create_object(door, &closers);
    Object& side_group = world.create_object(side, group);
    Object& volume = world.create_object(name, &side_group);
    volume.transform().set_position(at);
    return volume;
  }
};

TEST(DoorClosers, OnlyTheVolumeOnTheOpenersOwnSideHoldsBack) {
  ClosersLayout l;
  struct Case {
    const char* what;
    glm::vec3 opened_from;
    bool behind_held, before_held;
  };
  const Case cases[] = {
      {"opened from before the door, a step off it", {0, 0, -1}, false, true},
      {"opened from before the door, standing in its volume", {0.3f, 0, -2.1f}, false, true},
      {"opened from behind it, from further back and aside", {1.5f, 0, 4}, true, false},
      // Height does not count: he may stand on a stair below the volumes' centre.
      {"opened from behind it, lower down", {0, -3, 1}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(closer_on_openers_side(l.behind, c.opened_from), c.behind_held);
    EXPECT_EQ(closer_on_openers_side(l.before, c.opened_from), c.before_held);
  }
}

TEST(DoorClosers, AVolumeWithoutATwinOrLaidOutAnotherWayAlwaysShuts) {
  ClosersLayout l;
  // A door with one side only.
  Object& lone = l.closer("HallDoor", "Behind", {10, 1.1f, 0});
  EXPECT_FALSE(closer_on_openers_side(lone, {10, 0, 0.5f}));
  // The old layout, a volume straight under the door's group: the other doors' volumes are
  // no twins of it.
  Object& old_group = l.world.create_object("OldDoor", &l.closers);
  Object& old = l.world.create_object("Door0", &old_group);
  old.transform().set_position({-10, 1.1f, 0});
  EXPECT_FALSE(closer_on_openers_side(old, {-10, 0, 0}));
  // A volume of another name under a side is not a closer, and no twin.
  Object& pantry = l.closer("Pantry", "Behind", {20, 1.1f, 2});
  l.closer("Pantry", "Before", {20, 1.1f, -2}, "Lamp");
  EXPECT_FALSE(closer_on_openers_side(pantry, {20, 0, 1}));
  // A root volume has no door.
  Object& root = l.world.create_object("Door0");
  EXPECT_FALSE(closer_on_openers_side(root, {0, 0, 0}));
}

}  // namespace
}  // namespace hb

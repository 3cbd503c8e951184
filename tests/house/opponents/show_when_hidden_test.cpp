// The sleeping figure that hands over to the walking owner: hiding the figure itself shows
// him; a parent switched off or the figure destroyed with the scene does not.
#include <gtest/gtest.h>

#include "house/opponents/show_when_hidden.h"
#include "tests/platform/test_world.h"

namespace hb::test {
namespace {

struct Bedroom : TestWorld {
  Object& room = world.create_object("Bedroom");
  Object& figure = world.create_object("Sleeping", &room);
  Object& owner = world.create_object("Neighbour");

  Bedroom() {
    owner.set_active(false);
    figure.add_component<ShowWhenHidden>().shown = &owner;
    frames(1);
  }
};

TEST(ShowWhenHidden, HidingTheFigureShowsTheOwner) {
  Bedroom b;
  b.frames(3);
  EXPECT_FALSE(b.owner.active_self());  // asleep: nothing happens by itself
  b.figure.set_active(false);
  EXPECT_TRUE(b.owner.active_self());
}

TEST(ShowWhenHidden, OnlyTheFigureItselfBeingHiddenCounts) {
  {
    Bedroom b;
    b.room.set_active(false);  // the room going dark is not the owner waking
    EXPECT_FALSE(b.owner.active_self());
    b.room.set_active(true);
    b.figure.set_active(false);  // the hook still works after a parent's round trip
    EXPECT_TRUE(b.owner.active_self());
  }
  {
    Bedroom b;
    b.world.destroy(b.figure);
    b.frames(1);
    EXPECT_FALSE(b.owner.active_self());
  }
}

}  // namespace
}  // namespace hb::test

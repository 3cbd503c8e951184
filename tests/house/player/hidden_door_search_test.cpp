// The hidden door's search: offered only close up and looked at, with empty hands; the search
// marks the door found on the player controller and makes it an ordinary unlocked door.
#include <gtest/gtest.h>

#include "house/player/door.h"
#include "house/player/hidden_door_search.h"
#include "state/layers.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

// Builds a locked door straight ahead of the player, with the search component on the same object
// and a HUD button assigned to it. The tests then step frames and read the outcome from the
// button, the door and the player controller. The offer is refreshed by the frame update, so a
// frame must run before the button is read, while Search() takes effect at once.
struct HiddenDoorHouse : PlayerHouse {
  Object& door_object;
  Door& door;
  HiddenDoorSearch& search;
  Ref<Object> search_button = hud_object("SearchButton");

  explicit HiddenDoorHouse(float distance = 1.0f)
      : door_object(ahead("HiddenDoor", distance)),
        door(door_object.add_component<Door>()),
        search(door_object.add_component<HiddenDoorSearch>()) {
    door.locked = true;
    search.button = search_button;
  }
};

TEST(HiddenDoorSearch, LookedAtCloseUpOffersTheSearchWhichFindsAndFreesTheDoor) {
  HiddenDoorHouse h;
  h.step();
  ASSERT_TRUE(h.shown(h.search_button));
  EXPECT_FALSE(h.gc->Door_Found);
  h.search.Search();
  EXPECT_TRUE(h.gc->Door_Found);
  EXPECT_TRUE(h.search.found);
  EXPECT_FALSE(h.door.locked);
  EXPECT_EQ(h.door_object.layer(), layers::kHingedDoor);
  EXPECT_FALSE(h.shown(h.search_button));
  h.step(4);  // found once, never offered again
  EXPECT_FALSE(h.shown(h.search_button));
}

TEST(HiddenDoorSearch, LookingAwayHidesTheOfferAndLookingBackShowsIt) {
  HiddenDoorHouse h;
  h.step();
  ASSERT_TRUE(h.shown(h.search_button));
  // The position is kept before the door is moved aside, so that the same spot can be restored and
  // only the line of sight changes between the checks.
  const glm::vec3 at = h.door_object.transform().position();
  PlayerHouse::aside(h.door_object);
  h.step();
  EXPECT_FALSE(h.shown(h.search_button));
  h.door_object.transform().set_position(at);
  h.step();
  EXPECT_TRUE(h.shown(h.search_button));
  EXPECT_FALSE(h.gc->Door_Found);  // offered is not found
}

TEST(HiddenDoorSearch, NoOfferFromAfarBehindSomethingOrWithFullHands) {
  struct Case {
    const char* what;
    float distance;
    bool wall_between;
    bool carrying;
  };
  for (const Case& c : {Case{"three metres off", 3.0f, false, false},
                        Case{"a box in the way", 1.5f, true, false},
                        Case{"carrying something", 1.0f, false, true}}) {
    SCOPED_TRACE(c.what);
    HiddenDoorHouse h(c.distance);
    // The crate stands 0.2 ahead and the door 1.5 ahead, so the crate is the first thing in the
    // line of sight.
    if (c.wall_between) h.ahead("Crate", 0.2f);
    // This is set before the first frame, since a frame with empty hands could already show the
    // offer.
    h.gc->Picked_Up = c.carrying;
    h.step(2);
    EXPECT_FALSE(h.shown(h.search_button));
    EXPECT_TRUE(h.door.locked);
    EXPECT_FALSE(h.gc->Door_Found);
  }
}

}  // namespace
}  // namespace hb::test

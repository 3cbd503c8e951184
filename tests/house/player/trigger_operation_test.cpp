// The trigger-to-operation volume: its filter, its shows and calls on enter and exit, once,
// overlapping volumes that share a button; the posed figure; the walkable cells' paths.
#include <gtest/gtest.h>

#include "house/opponents/figure_pose.h"
#include "house/player/navigation_grid.h"
#include "house/player/offer_to_player.h"
#include "house/player/register_player.h"
#include "house/player/trigger_operation.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

// Drives trigger volumes mostly by calling their enter and exit handlers with a collider, and once
// through a physics step, then reads back the shown object, the fired count and the controller's
// state. Volume supplies one trigger, a hidden object it shows and a bound call that flips run.
// TwoPots builds on it with a second trigger that shows the same object, so the two have to agree
// on when it goes dark. The figure and grid tests at the end stand apart from that fixture and
// call their subjects directly.
struct Volume : PlayerHouse {
  Object& shown = world.create_object("EatButton");
  TriggerOperation& trigger = world.create_object("Reach").add_component<TriggerOperation>();
  Object& visitor = world.create_object("Visitor");
  BoxCollider& visitor_box = visitor.add_component<BoxCollider>();

  Volume() {
    // The lookup of Game_controller below is dereferenced unchecked, so its type must be in the
    // registry by then.
    register_player_types(Registry::instance());
    // Starts hidden, so that finding it active later can be put down to the trigger.
    shown.set_active(false);
    trigger.show.emplace_back(&shown);
    // The bound call: the player's run toggle flips Game_controller::run, which the test reads.
    BoundCall call;
    call.target = gc;
    call.op = Registry::instance().find("Game_controller")->op("Togle_BtnClicked");
    trigger.on_enter.push_back(call);
  }
};

TEST(TriggerOperation, TheFilterDecidesWhoCounts) {
  struct Case {
    std::string tag, name, visitor_tag, visitor_name;
    bool counts;
  };
  // An empty tag or name places no condition on the visitor, and two filled ones must both match:
  // dog/Dog lets in a Dog tagged dog, but refuses a Dog that is Untagged.
  for (const Case& c : {Case{"", "", "Untagged", "Visitor", true}, Case{"Player", "", "Player", "Visitor", true},
                        Case{"Player", "", "Untagged", "Visitor", false}, Case{"", "Dog", "dog", "Dog", true},
                        Case{"", "Dog", "dog", "Cat", false}, Case{"dog", "Dog", "dog", "Dog", true},
                        Case{"dog", "Dog", "Untagged", "Dog", false}}) {
    // A fresh volume per case keeps the fired count at 0 and the shown object hidden before the
    // entry.
    Volume v;
    v.trigger.tag = c.tag;
    v.trigger.object_name = c.name;
    v.visitor.set_tag(c.visitor_tag);
    v.visitor.set_name(c.visitor_name);
    // The bound call toggles, so the check is against the value just before the entry and not
    // against a fixed one.
    const bool run_before = v.gc->run;
    v.trigger.on_trigger_enter(v.visitor_box);
    EXPECT_EQ(v.trigger.fired, c.counts ? 1 : 0) << c.tag << "/" << c.name;
    EXPECT_EQ(v.shown.active_self(), c.counts);
    EXPECT_EQ(v.gc->run != run_before, c.counts);
  }
}

TEST(TriggerOperation, ExitHidesAndCallsItsOwnList) {
  Volume v;
  // Copy first, then clear: the same call now hangs on the exit alone, while the show list stays
  // as it was and still works on entry.
  v.trigger.on_exit = v.trigger.on_enter;
  v.trigger.on_enter.clear();
  const bool run_before = v.gc->run;
  v.trigger.on_trigger_enter(v.visitor_box);
  EXPECT_TRUE(v.shown.active_self());
  EXPECT_EQ(v.gc->run, run_before);
  v.trigger.on_trigger_exit(v.visitor_box);
  EXPECT_FALSE(v.shown.active_self());
  EXPECT_NE(v.gc->run, run_before);
  EXPECT_EQ(v.trigger.fired, 1);  // exits are not counted
}

TEST(TriggerOperation, OnceSwitchesTheVolumeOffAndADestroyedTargetIsSkipped) {
  Volume v;
  v.trigger.once = true;
  v.world.destroy(v.shown);
  // The step between the destroy and the entry means the volume meets a show entry whose object is
  // already gone.
  v.step();
  v.trigger.on_trigger_enter(v.visitor_box);
  EXPECT_FALSE(v.trigger.object().active_self());
  EXPECT_EQ(v.trigger.fired, 1);
}

TEST(TriggerOperation, APhysicsStepReportsThePlayerWalkingIn) {
  Volume v;
  v.trigger.tag = "Player";
  auto& box = v.trigger.object().add_component<BoxCollider>();
  // No handler is called by hand here: the 3-unit box is centred on the player, so the step itself
  // has to report the overlap.
  box.is_trigger = true;
  box.size = glm::vec3(3.0f);
  v.trigger.object().transform().set_position(v.player->transform().position());
  v.step();
  EXPECT_EQ(v.trigger.fired, 1);
  EXPECT_TRUE(v.shown.active_self());
}

// Two pots' reach volumes overlap and show the same carry button: walking out of one while
// still in the other keeps the button, and the hands point at the pot still in reach.
struct TwoPots : Volume {
  Object& pot_a = world.create_object("PotA");
  Object& pot_b = world.create_object("PotB");
  // The volume is a child of its pot, and the tests expect the pot, not this child, in
  // Object_toPick.
  TriggerOperation& reach_b = world.create_object("ReachB", &pot_b).add_component<TriggerOperation>();
  OfferToPlayer& offer_a = trigger.object().add_component<OfferToPlayer>();
  OfferToPlayer& offer_b = reach_b.object().add_component<OfferToPlayer>();
  Collider& body = *player->get_component<Collider>();

  TwoPots() {
    // The run toggle plays no part in the pot tests, so the inherited call is dropped.
    trigger.on_enter.clear();
    trigger.object().set_parent(&pot_a);
    trigger.tag = reach_b.tag = "Player";
    reach_b.show.emplace_back(&shown);
    offer_a.carry = offer_b.carry = true;
  }
  // Both components sit on one object and both need the report, the operation first and the offer
  // second; walks_out keeps the same order.
  void walks_in(TriggerOperation& reach) {
    reach.on_trigger_enter(body);
    reach.object().get_component<OfferToPlayer>()->on_trigger_enter(body);
  }
  void walks_out(TriggerOperation& reach) {
    reach.on_trigger_exit(body);
    reach.object().get_component<OfferToPlayer>()->on_trigger_exit(body);
  }
};

TEST(TriggerOperation, OverlappingVolumesKeepTheButtonTheyShareUntilTheLastIsLeft) {
  for (const bool leave_first_entered : {true, false}) {
    SCOPED_TRACE(leave_first_entered ? "out of the first one first" : "out of the last one first");
    TwoPots v;
    // Both volumes filter on this tag; without it the entries would be ignored and the checks
    // below would fail for an unrelated reason.
    ASSERT_TRUE(v.player->compare_tag("Player"));
    v.walks_in(v.trigger);
    v.walks_in(v.reach_b);
    EXPECT_EQ(v.gc->Object_toPick.get(), &v.pot_b) << "the pot walked up to last";
    // After entering A then B the hands point at B. Leaving A changes nothing there, while leaving
    // B has to fall back to A, which was entered earlier and never left.
    TriggerOperation& first_out = leave_first_entered ? v.trigger : v.reach_b;
    TriggerOperation& last_out = leave_first_entered ? v.reach_b : v.trigger;
    v.walks_out(first_out);
    EXPECT_TRUE(v.shown.active_self()) << "still in reach of a pot";
    EXPECT_EQ(v.gc->Object_toPick.get(), leave_first_entered ? &v.pot_b : &v.pot_a) << "the pot still in reach";
    v.walks_out(last_out);
    EXPECT_FALSE(v.shown.active_self());
  }
}

TEST(TriggerOperation, AVolumeCarriedInTheHandsKeepsNothingOn) {
  TwoPots v;
  v.walks_in(v.trigger);
  v.walks_in(v.reach_b);
  // No exit is reported for A, so it still counts the player as inside. Leaving B must hide the
  // button all the same.
  v.pot_a.set_parent(v.camera);  // pot A in his hands: its reach goes with him
  v.gc->Picked_Up = true;
  v.walks_out(v.reach_b);
  EXPECT_FALSE(v.shown.active_self()) << "no carry button while he carries";
  EXPECT_EQ(v.gc->Object_toPick.get(), &v.pot_b) << "the hands are left alone while they hold a pot";
}

TEST(FigurePose, ShowsOnlyItsPoseChild) {
  PlayerHouse h;
  Object& figure = h.world.create_object("Figure");
  Object& sleeping = h.world.create_object("Sleeping", &figure);
  Object& reading = h.world.create_object("Reading", &figure);
  Object& fallen = h.world.create_object("Fallen", &figure);
  Object& book = h.world.create_object("Book", &figure);
  // Reading starts off and the other two poses on, so hold() has to switch in both directions to
  // pass.
  reading.set_active(false);
  auto& pose = figure.add_component<FigurePose>();
  pose.pose = FigurePoseKind::reading;
  pose.hold();
  EXPECT_FALSE(sleeping.active_self());
  EXPECT_TRUE(reading.active_self());
  EXPECT_FALSE(fallen.active_self());
  EXPECT_TRUE(book.active_self());  // not a pose: left alone
  pose.pose = FigurePoseKind::fallen;
  figure.set_active(false);
  figure.set_active(true);  // switching the figure on holds the pose again
  EXPECT_TRUE(fallen.active_self());
  EXPECT_FALSE(reading.active_self());
}

// Two storeys of 4 x 5 cells; the ground one is two rooms joined at row 1, column 2.
void fill(NavigationGrid& g) {
  g.rows = 4;
  g.bases = {0.0f, 3.0f};
  // The first four strings are the storey at height 0, the next four the one at 3. Cells are one
  // unit wide, and rows run from high z to low: z 3.5 falls in row 0 and z 0.5 in row 3. The upper
  // storey's row 1 is solid, which cuts row 0 off from rows 2 and 3.
  g.cells = {"..#..", ".....", "..#..", "..#..",
             ".....", "#####", ".....", "....."};
}

TEST(NavigationGrid, TheWalkGoesRoundTheWallAndKeepsOnlyItsCorners) {
  NavigationGrid g;
  fill(g);
  std::string why;
  // From (0.5, 0.5) in the west room to (4.5, 0.5) in the east one, through row 1's gap: the
  // shortest walk is 8 cells, and every leg runs along a row or a column over walkable cells.
  const glm::vec3 from{0.5f, 0.9f, 0.5f}, to{4.5f, 0.9f, 0.5f};
  // From row 3 up to the gap in row 1 is 2 cells, across is 4 and back down is 2, which makes the
  // 8 checked below.
  const auto path = g.find_path(from, to, &why);
  ASSERT_TRUE(path) << why;
  ASSERT_GE(path->size(), 3u);
  // The query's height of 0.9 picks the storey; the returned points lie on its base, 0.
  EXPECT_EQ(path->front(), glm::vec3(0.5f, 0, 0.5f));
  EXPECT_EQ(path->back(), glm::vec3(4.5f, 0, 0.5f));
  float length = 0;
  for (std::size_t i = 1; i < path->size(); ++i) {
    const glm::vec3 a = (*path)[i - 1], b = (*path)[i];
    ASSERT_TRUE(a.x == b.x || a.z == b.z) << "a diagonal leg " << i;
    const glm::vec3 step = (b - a) / std::max(1.0f, glm::length(b - a));
    // Walks the leg one cell at a time: a leg of 4 is sampled at 5 points, both ends included. The
    // small slack keeps rounding from dropping the last one.
    for (glm::vec3 p = a; glm::length(p - a) <= glm::length(b - a) + 1e-4f; p += step) {
      EXPECT_TRUE(g.walkable(*g.cell_at(p))) << p.x << ", " << p.z;
    }
    length += glm::length(b - a);
  }
  EXPECT_FLOAT_EQ(length, 8.0f);
  // Corners only: no three points on one line.
  for (std::size_t i = 2; i < path->size(); ++i) {
    const glm::vec3 a = (*path)[i - 2], b = (*path)[i - 1], c = (*path)[i];
    EXPECT_FALSE((a.x == b.x && b.x == c.x) || (a.z == b.z && b.z == c.z)) << "point " << i - 1;
  }
}

TEST(NavigationGrid, RefusesWithAReason) {
  struct Case {
    glm::vec3 from, to;
    std::string words;
  };
  NavigationGrid g;
  fill(g);
  // In order: a start in the wall column, a target in it, a target on the other storey, two upper
  // cells parted by the solid row, and an x of 9.5 beyond the 5 columns.
  for (const Case& c : {Case{{2.5f, 0.9f, 0.5f}, {0.5f, 0.9f, 0.5f}, "start"},
                        Case{{0.5f, 0.9f, 0.5f}, {2.5f, 0.9f, 0.5f}, "target"},
                        Case{{0.5f, 0.9f, 0.5f}, {0.5f, 3.9f, 0.5f}, "take the lift"},
                        Case{{0.5f, 3.9f, 0.5f}, {0.5f, 3.9f, 3.5f}, "no walkable way"},
                        Case{{0.5f, 0.9f, 0.5f}, {9.5f, 0.9f, 0.5f}, "target"}}) {
    std::string why;
    EXPECT_FALSE(g.find_path(c.from, c.to, &why));
    EXPECT_NE(why.find(c.words), std::string::npos) << why;
  }
  NavigationGrid broken;
  fill(broken);
  // Two storeys of 4 rows need 8 strings, and 7 are left. Both points asked for are walkable in
  // the full grid, so the refusal comes from the row count.
  broken.cells.pop_back();
  std::string why;
  EXPECT_FALSE(broken.find_path({0.5f, 0.9f, 0.5f}, {1.5f, 0.9f, 0.5f}, &why));
  EXPECT_NE(why.find("holds 7 rows"), std::string::npos) << why;
}

}  // namespace
}  // namespace hb::test

// The valuable selection: the worked order (three valuables at 30, 12 and 5 where only the
// farthest stays), a second selection after a valuable was taken, that every selection
// ends, also where fewer valuables can be switched on than it asks for, and that a house
// never hides the valuables it still holds, whatever order they are taken in.
#include <vector>

#include <gtest/gtest.h>

#include "house/player/check_item_distance.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test::hud {
namespace {

class ValuableSelection : public ::testing::Test {
 protected:
  // Valuables along +X at the given distances from the selector, in child order.
  void build(const std::vector<float>& distances) {
    Object& items = world.create_object("Valuables");
    for (std::size_t i = 0; i < distances.size(); ++i) {
      Object& v = world.create_object("Valuable" + std::to_string(i), &items);
      v.transform().set_position({distances[i] + 0.5f, 0.0f, 0.0f});  // truncation keeps the whole part
      valuables.push_back(&v);
    }
    selector.itemsParent = &items;
  }

  std::vector<bool> present() const {
    std::vector<bool> shown;
    for (const Object* v : valuables) shown.push_back(v->active_self());
    return shown;
  }

  // Takes a valuable as the player controller does: it hangs under the camera object, the
  // selection chooses again, and the taken one is switched off.
  void take_and_choose(int index) {
    Object* taken = valuables[static_cast<std::size_t>(index)];
    taken->set_parent(&camera);
    selector.enableItems();
    taken->set_active(false);
  }

  TestWorld tw;
  World& world = tw.world;
  Object& camera = world.create_object("MainCamera");
  checkItemDistance& selector = world.create_object("Selector").add_component<checkItemDistance>();
  std::vector<Object*> valuables;
};

TEST_F(ValuableSelection, WorkedOrderLeavesOnlyTheFarthestPresent) {
  build({30, 12, 5});
  tw.frames(1);
  EXPECT_EQ(present(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(selector.ActiveItem, 3);
  EXPECT_EQ(selector.nearObj, 2);
  EXPECT_EQ(selector.checkDistance, 100) << "each pass ends on the threshold of 100";
  EXPECT_EQ(checkItemDistance::Instance.get(), &selector);
  ASSERT_EQ(selector.entries.size(), 3u);
  EXPECT_EQ(selector.entries[0].get(), valuables[0]) << "entries in child order";
}

// After the farthest is taken the next selection starts from 100: it passes the taken one
// over and ends with the middle valuable, the nearest one switched off again by the last pass.
TEST_F(ValuableSelection, ASecondSelectionPassesOverTakenValuables) {
  build({30, 12, 5});
  tw.frames(1);
  take_and_choose(0);
  EXPECT_EQ(present(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(selector.ActiveItem, 3);

  take_and_choose(1);
  EXPECT_FALSE(valuables[0]->active_self()) << "a taken valuable is never chosen again";
  EXPECT_FALSE(valuables[1]->active_self());
  // The lone valuable left is nearObj already, so no pass can switch it on: the selection
  // ends instead of passing for ever, and shows it rather than leave the house empty.
  EXPECT_TRUE(valuables[2]->active_self());
  EXPECT_EQ(selector.ActiveItem, 0);
}

TEST_F(ValuableSelection, EverySelectionEnds) {
  struct Case {
    const char* what;
    std::vector<float> distances;
    int total_items;
    std::vector<bool> present;
    int activations;
  };
  const Case cases[] = {
      // The one valuable in reach is nearObj after the first pass: no later pass switches
      // anything on, and without an end the passes would never stop. It is shown all the
      // same: a selection that ends with nothing on show shows what its last pass accepted.
      {"one valuable in reach", {5}, 3, {true}, 0},
      {"two valuables", {30, 12}, 3, {true, true}, 3},
      // Everything beyond the first threshold of 20: the first pass activates nothing, but
      // the passes from 100 do, so a pass that activates nothing is not yet the end.
      {"all beyond the first threshold", {40, 30}, 3, {true, true}, 3},
      // The first valuable starts as nearObj and is the nearest, so no pass switches anything
      // on; the last pass accepted only it.
      {"the first valuable starts as nearObj", {40, 50}, 3, {true, false}, 0},
      {"out of reach", {120}, 3, {false}, 0},
      // The fourth activation never comes: the selection keeps what its last pass chose.
      {"more asked for than three activations", {30, 12, 5}, 5, {true, false, false}, 3},
      {"nothing asked for", {30, 12, 5}, 0, {false, false, false}, 0},
      {"an empty house", {}, 3, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    valuables.clear();
    Ref<Object> old = world.find_object("Valuables");
    if (old) WorldDriver(world).destroy_immediate(*old);
    selector.checkDistance = 20;
    selector.nearObj = 0;
    selector.totalItems = c.total_items;
    build(c.distances);
    selector.start();
    EXPECT_EQ(present(), c.present);
    EXPECT_EQ(selector.ActiveItem, c.activations);
  }
}

// The distances of a house's nine valuables from its selector, in child order, as a house
// with a garage, a study and a kitchen lays them out. Taken one by one in any order the
// selection allows (only a valuable on show can be taken), each choice shows at least one
// more until all nine are gone; the selection's passes alone would leave the house empty
// with valuables still in it on every one of these orders.
class TakingInAnyOrder : public ValuableSelection {
 protected:
  struct Snapshot {
    int check_distance, near_obj, active_item;
    std::vector<std::pair<Object*, bool>> valuables;  // parent and activity of each
  };
  Snapshot snapshot() const {
    Snapshot snap{selector.checkDistance, selector.nearObj, selector.ActiveItem, {}};
    for (Object* v : valuables) snap.valuables.emplace_back(v->parent(), v->active_self());
    return snap;
  }
  void restore(const Snapshot& snap) {
    selector.checkDistance = snap.check_distance;
    selector.nearObj = snap.near_obj;
    selector.ActiveItem = snap.active_item;
    for (std::size_t i = 0; i < valuables.size(); ++i) {
      valuables[i]->set_parent(snap.valuables[i].first);
      valuables[i]->set_active(snap.valuables[i].second);
    }
  }
  bool taken(const Object* v) const { return v->parent() == &camera; }

  // Every order from here on; the orders walked and the ones that ran dry.
  void take_every_order(std::vector<int>& order) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < valuables.size(); ++i) {
      if (taken(valuables[i])) {
        EXPECT_FALSE(valuables[i]->active_self()) << "a taken valuable is never on show";
        continue;
      }
      if (valuables[i]->active_self()) shown.push_back(static_cast<int>(i));
    }
    if (shown.empty()) {
      ++orders;
      if (order.size() != valuables.size()) {
        ++ran_dry;
        ADD_FAILURE() << "nothing on show after taking " << ::testing::PrintToString(order);
      }
      return;
    }
    for (int next : shown) {
      const Snapshot before = snapshot();
      order.push_back(next);
      take_and_choose(next);
      take_every_order(order);
      order.pop_back();
      restore(before);
    }
  }
  int orders = 0;
  int ran_dry = 0;
};

TEST_F(TakingInAnyOrder, EveryValuableCanBeTaken) {
  build({14, 7, 18, 5, 12, 18, 7, 4, 19});
  tw.frames(1);
  EXPECT_EQ(present(), (std::vector<bool>{false, true, false, true, false, false, false, true, false}))
      << "the three nearest are on show at the start";
  std::vector<int> order;
  take_every_order(order);
  EXPECT_GT(orders, 1) << "the selection leaves choices";
  EXPECT_EQ(ran_dry, 0);
}

TEST_F(ValuableSelection, AllTakenEndsWithNothingPresent) {
  build({30, 12, 5});
  tw.frames(1);
  for (int i = 0; i < 3; ++i) take_and_choose(i);
  EXPECT_EQ(present(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(selector.ActiveItem, 0);
}

TEST_F(ValuableSelection, AThresholdOfAThousandSwitchesTheSelectionOff) {
  build({30, 12, 5});
  selector.checkDistance = 1000;
  tw.frames(1);
  EXPECT_EQ(present(), (std::vector<bool>{false, false, false})) << "start still switches them all off";
  EXPECT_EQ(selector.ActiveItem, 0);
}

TEST_F(ValuableSelection, AValuableRemovedFromTheHouseIsSkipped) {
  build({30, 12, 5});
  tw.frames(1);
  WorldDriver(world).destroy_immediate(*valuables[0]);
  valuables.erase(valuables.begin());
  selector.enableItems();
  EXPECT_EQ(present(), (std::vector<bool>{true, false}));
  EXPECT_EQ(selector.ActiveItem, 3);
}

}  // namespace
}  // namespace hb::test::hud

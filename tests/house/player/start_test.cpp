// Scene start: the player's body and timer, the weapon chooser hidden, the switch-weapons
// button enabled when one of tools 0..2 or a light a chooser slot needs (3, 4) is owned, the night-vision and pick-lock
// buttons locked by ownership in their houses, and the house-start analytics event.
#include <gtest/gtest.h>

#include <set>

#include "house/player/weapon_changer.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

struct StartHouse : PlayerHouse {
  using PlayerHouse::PlayerHouse;
  ui::Button& switch_button = add_button("SwitchWeapons");
  ui::Image& switch_icon = world.create_object("Icon", &switch_button.object()).add_component<ui::Image>();
  ui::Button& night_button = add_button("NightVision");
  Object& night_lock = world.create_object("Lock", &night_button.object());

  ui::Button& add_button(const std::string& name) { return world.create_object(name, hud).add_component<ui::Button>(); }

  void wire() {
    gc->switch_weapons_btn = &switch_button;
    gc->switch_weapons_child_sprite = &switch_icon;
    gc->night_vision_btn = &night_button;
    gc->night_vision_child = &night_lock;
  }
};

TEST(Start, TakesThePlayersBodyAndTheTimedHousesTime) {
  PlayerHouse h;
  h.gc->Totaltimefor_Level = 42.0f;
  h.step();
  EXPECT_EQ(h.gc->rb_player.get(), h.player->get_component<RigidBody>());
  EXPECT_FLOAT_EQ(h.gc->Timer, 42.0f);
}

TEST(Start, FindsAndHidesTheWeaponChooser) {
  PlayerHouse h;
  Object& panel = h.world.create_object("WeaponChooser", h.hud);
  panel.add_component<weaponChanger>();
  h.step();
  EXPECT_EQ(h.gc->shopPanel.get(), &panel);
  EXPECT_FALSE(panel.active_self());
}

TEST(Start, SwitchWeaponsButtonIsEnabledWhenAToolOfTheOldRuleOrOfAChooserSlotIsOwned) {
  // Owning only the flashlight (3) or only the lighter (4) enables it too: those are lights
  // the chooser offers, so the button must lead to them.
  const std::vector<std::set<int>> owned_sets = {{}, {0}, {1}, {2}, {0, 2}, {3}, {4}, {3, 4}, {1, 4}};
  for (const auto& owned : owned_sets) {
    StartHouse h;
    h.wire();
    for (int tool : owned) h.own_tool(tool);
    h.step();
    const bool expected = !owned.empty();
    std::string label;
    for (int tool : owned) label += std::to_string(tool);
    EXPECT_EQ(h.switch_button.interactable, expected) << "owned {" << label << "}";
    EXPECT_EQ(h.switch_icon.enabled(), expected) << "owned {" << label << "}";
    EXPECT_EQ(h.switch_button.object().active_self(), expected) << "owned {" << label << "}: offered only with a light";
  }
}

TEST(Start, NightVisionButtonFollowsOwnershipInHousesSixEightAndFourteen) {
  for (int house = 1; house <= 15; ++house) {
    for (const bool owned : {false, true}) {
      StartHouse h(house);
      h.wire();
      h.night_button.interactable = false;
      h.night_lock.set_active(false);  // the scene's own state, left alone elsewhere
      if (owned) h.own_tool(2);
      h.step();
      const bool ruled = house == 6 || house == 8 || house == 14;
      EXPECT_EQ(h.night_button.interactable, ruled && owned) << "house " << house << " owned " << owned;
      EXPECT_EQ(h.night_lock.active_self(), ruled && !owned) << "house " << house << " owned " << owned;
    }
  }
}

TEST(Start, PickLockButtonFollowsOwnershipInHousesThreeFiveTenTwelveAndFifteen) {
  for (int house = 1; house <= 15; ++house) {
    for (const bool owned : {false, true}) {
      PlayerHouse h(house);
      auto* lock_button = h.gc->pick_lock->get_component<ui::Button>();
      lock_button->interactable = false;
      if (owned) h.own_tool(0);
      h.step();
      const bool ruled = house == 3 || house == 5 || house == 10 || house == 12 || house == 15;
      EXPECT_EQ(lock_button->interactable, ruled && owned) << "house " << house << " owned " << owned;
      EXPECT_EQ(h.gc->pick_lock_child->active_self(), ruled && !owned) << "house " << house << " owned " << owned;
    }
  }
}

TEST(Start, SendsTheHouseStartedEventWithTheStoredHouse) {
  struct Case {
    int stored;  // -1: absent
    std::string event;
  };
  const Case cases[] = {{-1, "House Mode Level Started  1"},
                        {0, "House Mode Level Started  1"},
                        {7, "House Mode Level Started  7"}};
  for (const Case& c : cases) {
    PlayerHouse h(4);
    if (c.stored >= 0) h.prefs.set_int("CompletedLevel", c.stored);
    h.step();
    EXPECT_EQ(h.analytics.events, std::vector<std::string>{c.event});
  }
}

}  // namespace
}  // namespace hb::test

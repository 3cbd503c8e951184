// The pause switches the player's character off, yet the house's real-time sequences run on
// through it: a vehicle hit still loses the house, the cleared countdown still opens its
// panel, and the main gate, the lift and a door closer still put their flags right. Each
// case starts its sequence, pauses at once and checks, still paused, what the sequence did.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "house/outcomes/level_cleared.h"
#include "house/outcomes/level_failed.h"
#include "state/game_manager.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

struct PausedHouse : PlayerHouse {
  GameManager& manager = world.create_object("GameManager").add_component<GameManager>();
  Object& gameplay_panel = world.create_object("GameplayPanel", hud);
  Object& pause_panel = world.create_object("PausePanel", hud);
  Level_failed& failing = world.create_object("LevelFailed").add_component<Level_failed>();
  Object& failed_panel = world.create_object("FailedPanel", hud);
  Object& cleared_panel = world.create_object("ClearedPanel", hud);
  Level_cleared* cleared = nullptr;

  PausedHouse() {
    ui->Third_Person_Controller = player;
    ui->gameplay_panels = {&gameplay_panel, &pause_panel};
    failed_panel.set_active(false);
    cleared_panel.set_active(false);
    failing.Failed_panel = &failed_panel;
    failing.Third_person_Controller = player;
    gc->Failed_script = &failing;
    gc->Door_close = clip("door_close", 0.75f);
    cleared = &player->add_component<Level_cleared>();
    cleared->Cleared_panel = &cleared_panel;
    cleared->Call_clearafterT = 3;
    cleared->Third_Person_Controller = player;
  }

  Collider& volume(const std::string& name, const std::string& tag) {
    Object& o = world.create_object(name);
    o.set_tag(tag);
    auto& box = o.add_component<BoxCollider>();
    box.is_trigger = true;
    aside(o);
    return box;
  }
};

struct PauseCase {
  std::string name;
  std::function<void(PausedHouse&)> begin;
  std::function<bool(PausedHouse&)> done;
};

TEST(PauseKeepsRealTimeSequences, EachRunsToItsEndWhilePaused) {
  const PauseCase cases[] = {
      {"vehicle hit", [](PausedHouse& h) { h.gc->on_trigger_enter(h.volume("Bus", "Bus")); },
       [](PausedHouse& h) { return h.failed_panel.active_self(); }},
      {"cleared countdown", [](PausedHouse& h) { h.gc->MissionAccomplished = true; },
       [](PausedHouse& h) { return h.cleared_panel.active_self(); }},
      {"main gate",
       [](PausedHouse& h) {
         h.gc->Door_opened = true;  // as the gate probe leaves it
         h.gc->OnclickOpenDoor_Main();
       },
       [](PausedHouse& h) { return !h.gc->Door_opened; }},
      {"lift", [](PausedHouse& h) { h.gc->CloseLift(); }, [](PausedHouse& h) { return h.gc->liftUp; }},
      {"door closer",
       [](PausedHouse& h) {
         h.gc->Door_opened = true;  // a hinged door was opened
         h.gc->on_trigger_enter(h.volume("Door0", "Untagged"));
       },
       [](PausedHouse& h) { return !h.gc->Door_opened; }},
  };
  for (const PauseCase& c : cases) {
    PausedHouse h;
    h.step();
    c.begin(h);
    h.step();  // the cleared countdown starts from the player's next update
    h.ui->gameplay_buttons(3);
    ASSERT_FALSE(h.player->active_self()) << c.name << ": the pause switches the character off";
    ASSERT_EQ(h.world.time().time_scale, 0.0f) << c.name;
    EXPECT_FALSE(c.done(h)) << c.name << ": done before it could run";
    h.seconds(5, kFrame);
    EXPECT_TRUE(c.done(h)) << c.name << ": cancelled by the pause";
  }
}

}  // namespace
}  // namespace hb::test

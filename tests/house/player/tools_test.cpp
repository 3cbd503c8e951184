// The tools and special actions: switching the hand-held light and the chooser's slots,
// night vision, the pick lock (one use, game time), the binoculars text, peeking at the
// owner, carrying and throwing the banana and the dynamite (oil in house 13 only, a blast
// in any house, both on real time), the rope and tying the owner up, and the volumes that
// offer these buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "house/opponents/neighbour_controller.h"
#include "house/player/tool_spot.h"
#include "house/player/weapon_changer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/image.h"
#include "state/game_manager.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

// Counts the voices not marked `main`, which are the one-shot sounds. The tests call it straight
// after a press, before any step, so the 0.3 s clips cannot have run out yet.
int one_shots(const AudioSource& source) {
  int count = 0;
  for (const AudioSource::Voice& v : source.voices()) count += v.main ? 0 : 1;
  return count;
}

// ---------------------------------------------------------------- the hand-held light

// Three pairs of hands under the camera (the fixture's "Hands" is slot 0) and the chooser
// panel with its slot buttons, lock images and one light per slot.
struct LightsHouse : PlayerHouse {
  // These lists run in parallel: index i in the hands, buttons, locks and lights is chooser slot
  // i, the same number that `Switch_Weapon` takes.
  std::vector<Animator*> slot_hands;
  weaponChanger* chooser = nullptr;
  std::vector<ui::Button*> slot_buttons;
  std::vector<Object*> locks;
  std::vector<Object*> lights;
  ui::Image* icon = nullptr;
  AudioSource* manager_source = nullptr;

  // Builds everything before the first step. The controller's start then finds the chooser panel
  // and hides it, so a test has to step once before it opens the chooser.
  explicit LightsHouse(int house = 1) : PlayerHouse(house) {
    slot_hands.push_back(hands);
    for (const char* name : {"FlashlightHands", "LighterHands"}) {
      Object& o = world.create_object(name, camera);
      world.create_object("ArmL", &o);
      world.create_object("ArmR", &o);
      auto& a = o.add_component<Animator>();
      a.set_controller(controller("hands"));
      // Only slot 0's hands begin visible, so raising another pair shows up as a change from off
      // to on.
      o.set_active(false);
      slot_hands.push_back(&a);
    }
    for (Animator* a : slot_hands) gc->Weapons.push_back(&a->object());
    Object& panel = world.create_object("WeaponChooser", hud);
    chooser = &panel.add_component<weaponChanger>();
    for (int slot = 0; slot < 3; ++slot) {
      Object& b = world.create_object("Slot" + std::to_string(slot), &panel);
      auto& button = b.add_component<ui::Button>();
      // The buttons start locked and the lock images start visible, so an unlocked slot can be the
      // work of the chooser alone.
      button.interactable = false;
      slot_buttons.push_back(&button);
      chooser->weaponButton.push_back(&b);
      Object& lock = world.create_object("Lock", &b);
      locks.push_back(&lock);
      chooser->lockImage.push_back(&lock);
      // Each light hangs under its own slot's hands, which may still be hidden while the light is
      // already chosen. The tests therefore read `active_self`, which does not depend on the
      // parent.
      Object& light = world.create_object("Light" + std::to_string(slot), &slot_hands[static_cast<std::size_t>(slot)]->object());
      light.set_active(false);
      lights.push_back(&light);
      chooser->lighter.push_back(&light);
    }
    Object& switcher = world.create_object("SwitchWeapons", hud);
    switcher.add_component<ui::Button>();
    icon = &world.create_object("Icon", &switcher).add_component<ui::Image>();
    gc->switch_weapons_child_sprite = icon;
    // One icon per slot, in slot order, so the test can tell from the sprite which slot the button
    // shows.
    for (int slot = 0; slot < 3; ++slot) {
      auto sprite = std::make_shared<ui::Sprite>();
      sprite->name = "light" + std::to_string(slot);
      gc->switch_weapons_child_sprites.push_back(sprite);
    }
    Object& manager = world.create_object("GameManager");
    manager_source = &manager.add_component<AudioSource>();
    auto& gm = manager.add_component<GameManager>();
    gm.BtnClickedSound = manager_source;
    gm.weaponSwitchClip = clip("weapon_switch", 0.3f);
  }

  // Switching the panel on is what opens the chooser, and each such activation refreshes the
  // locks. Called before the first step, it would be undone by the start hiding the panel.
  void open_chooser() { chooser->object().set_active(true); }
};

TEST(WeaponSwitch, OldHandsLowerForPointSevenGameSecondsThenTheChosenHandsRise) {
  LightsHouse h;
  h.step();  // the chooser is found and hidden
  h.open_chooser();
  h.gc->Switch_Weapon(1);
  EXPECT_EQ(h.gc->weapon_num, 1);
  EXPECT_TRUE(h.slot_hands[0]->get_bool("hide"));
  EXPECT_TRUE(h.lights[1]->active_self());  // the light changes at once
  // Paused, the change waits.
  h.world.set_time_scale(0);
  // Ten steps of 0.125 s make 1.25 s of real time, well over the 0.7 s wait, so a wait on real
  // time would already have swapped the hands.
  h.step(10);
  EXPECT_TRUE(h.slot_hands[0]->object().active_self());
  h.world.set_time_scale(1);
  h.step(5);  // 0.625 s
  EXPECT_TRUE(h.slot_hands[0]->object().active_self());
  // Until the swap, the controller keeps animating the old hands, which are still being lowered.
  EXPECT_EQ(h.gc->animator.get(), h.slot_hands[0]);
  h.step();  // 0.75 s
  EXPECT_FALSE(h.slot_hands[0]->object().active_self());
  // "hide" must be cleared on the old hands although they are now off; left set, it would still be
  // there when this pair is chosen again.
  EXPECT_FALSE(h.slot_hands[0]->get_bool("hide"));
  EXPECT_TRUE(h.slot_hands[1]->object().active_self());
  EXPECT_FALSE(h.slot_hands[2]->object().active_self());
  EXPECT_EQ(h.gc->animator.get(), h.slot_hands[1]);
  EXPECT_EQ(h.icon->sprite, h.gc->switch_weapons_child_sprites[1]);
}

TEST(WeaponSwitch, ASecondSwitchInsideTheWindowEndsOnTheSlotChosenLast) {
  LightsHouse h;
  h.step();
  h.open_chooser();
  h.gc->Switch_Weapon(1);
  h.step(2);
  h.gc->Switch_Weapon(2);
  // Two steps plus these eight make 1.25 s since the first switch, past the end of both waits.
  h.step(8);  // both waits are over
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(h.slot_hands[static_cast<std::size_t>(slot)]->object().active_self(), slot == 2) << "slot " << slot;
    EXPECT_EQ(h.lights[static_cast<std::size_t>(slot)]->active_self(), slot == 2) << "slot " << slot;
  }
  EXPECT_EQ(h.gc->animator.get(), h.slot_hands[2]);
  // Both switches lowered the same first hands, and both raised "hide" off them again.
  EXPECT_FALSE(h.slot_hands[0]->get_bool("hide"));
}

// The lists hold slots 0 to 2, so 7 matches none of them. Every entry is then switched off like
// any slot that was not chosen, and the animator keeps its old value and does not become null.
TEST(WeaponSwitch, ASlotOutsideTheListsShowsNoHandsAndNoLightAndDoesNotCrash) {
  LightsHouse h;
  h.step();
  h.open_chooser();
  h.gc->Switch_Weapon(7);
  h.step(8);
  for (Animator* a : h.slot_hands) EXPECT_FALSE(a->object().active_self());
  for (Object* light : h.lights) EXPECT_FALSE(light->active_self());
  EXPECT_EQ(h.gc->animator.get(), h.slot_hands[0]);  // nothing new to animate
}

// The stored value works the opposite way round from what one might expect: 0 plays the sound and
// 1 silences it. Slot 0 is already in hand, so the sound follows the press and does not need a
// change of slot.
TEST(WeaponSwitch, TheSwitchSoundFollowsTheSoundSetting) {
  for (const int sfx : {0, 1}) {
    LightsHouse h;
    h.prefs.set_int("SFX", sfx);
    h.step();
    h.open_chooser();
    h.gc->Switch_Weapon(0);
    EXPECT_EQ(one_shots(*h.manager_source), sfx == 0 ? 1 : 0) << "SFX " << sfx;
  }
}

// Tool numbers and slot numbers differ: tool 1 unlocks slot 0, tool 3 slot 1 and tool 4 slot 2.
// Tools 0 and 2 unlock nothing, which the last case checks.
TEST(WeaponChooser, EachOpeningUnlocksTheSlotsWhoseLightIsOwned) {
  struct Case {
    std::set<int> owned;  // tool indexes
    std::set<int> unlocked;  // slots
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{4}, {2}},  // the lighter alone unlocks slot 2 only
      {{1}, {0}},
      {{3}, {1}},
      {{1, 3, 4}, {0, 1, 2}},
      {{0, 2}, {}},  // the pick lock and night vision are no lights
  };
  for (const Case& c : cases) {
    LightsHouse h;
    for (int tool : c.owned) h.own_tool(tool);
    h.step();
    h.open_chooser();
    for (int slot = 0; slot < 3; ++slot) {
      const bool open = c.unlocked.count(slot) > 0;
      EXPECT_EQ(h.slot_buttons[static_cast<std::size_t>(slot)]->interactable, open) << "slot " << slot;
      // The lock image is the exact opposite of the button, so a slot never shows a lock over a
      // usable button.
      EXPECT_EQ(h.locks[static_cast<std::size_t>(slot)]->active_self(), !open) << "slot " << slot;
    }
  }
}

TEST(WeaponChooser, OnlyAStoredOneCountsAsOwnedAndABoughtLightUnlocksAtTheNextOpening) {
  LightsHouse h;
  // "ShopItem1" belongs to tool 1, whose light is slot 0. A stored 2 is not zero but must not
  // count as owned, so a simple test for non-zero would fail here.
  h.prefs.set_int("ShopItem1", 2);
  h.step();
  h.open_chooser();
  EXPECT_FALSE(h.slot_buttons[0]->interactable);
  // Ownership is read when the panel is switched on, so the panel has to be closed and opened
  // again before the newly bought tool 3 unlocks slot 1.
  h.chooser->object().set_active(false);
  h.own_tool(3);
  h.open_chooser();
  EXPECT_TRUE(h.slot_buttons[1]->interactable);
  EXPECT_FALSE(h.locks[1]->active_self());
}

// ---------------------------------------------------------------- night vision

struct NightHouse : PlayerHouse {
  // The overlay and three different ambient colours. Because the starting colour matches neither
  // of the other two, each comparison shows which colour a press has set.
  Object& overlay = *hud_object("NightVision");
  static constexpr Color kGreen{0.3f, 0.9f, 0.3f, 1};
  static constexpr Color kDark{0.04f, 0.04f, 0.06f, 1};
  NightHouse() {
    gc->night_vision_color = kGreen;
    gc->night_vision_off_color = kDark;
    set_ambient_light(world, {0.5f, 0.1f, 0.1f, 1});  // neither colour: the first press shows
  }
};

// The two presses run without a step between them, so both the overlay and the ambient colour must
// change within the call itself.
TEST(NightVision, PressedTwiceShowsThenHidesTheOverlayAndEndsOnTheOffColour) {
  NightHouse h;
  h.gc->night_vision_bool = true;
  h.step();
  h.gc->Activate_Night_Vision(&h.overlay);
  EXPECT_TRUE(h.overlay.active_self());
  EXPECT_EQ(ambient_light(h.world), NightHouse::kGreen);
  h.gc->Activate_Night_Vision(&h.overlay);
  EXPECT_FALSE(h.overlay.active_self());
  EXPECT_EQ(ambient_light(h.world), NightHouse::kDark);
}

TEST(NightVision, WithoutTheAmbientSwitchOnlyTheOverlayToggles) {
  NightHouse h;
  h.gc->night_vision_bool = false;
  h.step();
  // Taken after the first step, so anything the start does to the ambient light is already
  // included and only the presses are compared.
  const Color before = ambient_light(h.world);
  h.gc->Activate_Night_Vision(&h.overlay);
  EXPECT_TRUE(h.overlay.active_self());
  EXPECT_EQ(ambient_light(h.world), before);
  h.gc->Activate_Night_Vision(&h.overlay);
  EXPECT_FALSE(h.overlay.active_self());
  EXPECT_EQ(ambient_light(h.world), before);
  h.gc->Activate_Night_Vision(nullptr);  // a binding without its overlay does nothing
  EXPECT_EQ(ambient_light(h.world), before);
}

// ---------------------------------------------------------------- the pick lock

// House 3 offers the pick lock at a locked automatic door 1.5 m ahead.
struct LockHouse : PlayerHouse {
  // The `Door` sits on the frame while the player looks at its child, the leaf. The controller
  // must therefore store the frame as `locked_door`, which the first test checks.
  Object& frame = world.create_object("Frame");
  Door& door = frame.add_component<Door>();
  Object* leaf = nullptr;
  Object& indicator = *hud_object("Working");
  ui::Image* lock_picture = nullptr;

  // The door is locked before the first step, so the first probe already sees a locked door and
  // offers the pick lock. The added image lets the tests see the used pick lock go dark.
  explicit LockHouse(int house = 3) : PlayerHouse(house) {
    door.locked = true;
    leaf = &ahead("Leaf", 1.5f, 19, &frame);
    lock_picture = &gc->pick_lock->add_component<ui::Image>();
  }
};

// The lock takes 3 s of game time, or 24 steps of 0.125 s. Step 23 ends at 2.875 s with the door
// still locked, and step 24 frees it.
TEST(PickLock, WorksForThreeGameSecondsThenFreesTheDoorWhichOpensWhenLookedAt) {
  LockHouse h;
  h.step();
  ASSERT_TRUE(h.shown(h.gc->pick_lock));
  EXPECT_EQ(h.gc->locked_door.get(), &h.frame);
  h.gc->Open_door_using_pick_lock(&h.indicator);
  EXPECT_TRUE(h.indicator.active_self());
  h.world.set_time_scale(0);
  // Forty paused steps are 5 s of real time, more than the whole job takes, so a real-time wait
  // would have freed the door here.
  h.step(40);  // paused: the lock is not worked
  EXPECT_TRUE(h.door.locked);
  h.world.set_time_scale(1);
  h.step(23);  // 2.875 s
  EXPECT_TRUE(h.door.locked);
  EXPECT_TRUE(h.indicator.active_self());
  h.step();  // 3 s: freed; the probe of this frame ran before, so the door is still shut
  EXPECT_FALSE(h.door.locked);
  EXPECT_FALSE(h.indicator.active_self());
  EXPECT_FALSE(h.lock_picture->enabled());
  EXPECT_TRUE(h.shown(h.gc->openDoorBtn));
  EXPECT_FALSE(h.door.opened);
  // On this frame the probe finds the door unlocked and opens it, which also takes the open button
  // away again.
  h.step();
  EXPECT_TRUE(h.door.opened);
  EXPECT_FALSE(h.shown(h.gc->openDoorBtn));
}

// The second press comes 0.5 s into the first run. After 26 steps (3.25 s) the first run has ended
// and the next probe has opened the door. A second run would end at 3.5 s, inside the eight steps
// that follow.
TEST(PickLock, PressedTwiceOrAfterUseWorksOnceAndShowsNoStaleOpenButton) {
  LockHouse h;
  h.step();
  h.gc->Open_door_using_pick_lock(&h.indicator);
  h.step(4);
  h.gc->Open_door_using_pick_lock(&h.indicator);
  h.step(22);  // the first is done and the door has opened
  ASSERT_TRUE(h.door.opened);
  h.step(8);  // where a second run would end, showing the open button again
  EXPECT_FALSE(h.shown(h.gc->openDoorBtn));
  EXPECT_FALSE(h.indicator.active_self());
  // Another locked door later in the house: the pick lock is spent.
  Object& second = h.world.create_object("Frame2");
  auto& door2 = second.add_component<Door>();
  door2.locked = true;
  // The new door is assigned directly and not found by the probe, so the controller has a valid
  // locked door and only the spent pick lock can refuse the press.
  h.gc->locked_door = &second;
  h.gc->Open_door_using_pick_lock(&h.indicator);
  EXPECT_FALSE(h.indicator.active_self());
  // Thirty steps are 3.75 s, longer than one full run, so a hidden second run would show up as an
  // unlocked door.
  h.step(30);
  EXPECT_TRUE(door2.locked);
}

// Pause switches the player's object off; the tools' sequences must not end with it.
TEST(ToolSequences, PauseSwitchingThePlayerOffNeitherEndsThePickLockNorTheBlast) {
  LockHouse h;
  Object& manager = h.world.create_object("GameManager");
  manager.add_component<GameManager>();
  h.step();
  h.gc->Open_door_using_pick_lock(&h.indicator);
  h.step(8);  // 1 s of the 3
  // A sequence tied to the player's object would stop when that object goes inactive, and the door
  // would then stay locked for good.
  h.player->set_active(false);
  h.world.set_time_scale(0);
  h.step(40);
  EXPECT_TRUE(h.door.locked);  // game time stood still
  h.world.set_time_scale(1);
  h.player->set_active(true);
  // Eight steps before the pause and sixteen after it make the full 24 steps, or 3 s. The paused
  // time in between adds nothing.
  h.step(16);
  EXPECT_FALSE(h.door.locked);
  EXPECT_FALSE(h.indicator.active_self());

  // The blast counts real time, so it goes off while the player is switched off.
  Object& stick = h.world.create_object("Explosivee");
  stick.set_tag("Explosivee");
  h.gc->Object_toPick = &stick;
  // The stick has no rigid body, so the throw has to cope with a null body and still light the
  // fuse.
  h.gc->rb_objecttoPick = nullptr;
  h.gc->OnclickPdrop();
  h.player->set_active(false);
  h.world.set_time_scale(0);
  // The explosion is over 5 s after the throw; 41 steps are 5.125 s of real time, at time scale 0
  // and with the player switched off.
  h.step(41);
  EXPECT_TRUE(h.gc->Explsion_Occured);
}

// Both sequences are started and then lose their controller. When their waits end they must notice
// that it is gone before using any of its fields.
TEST(ToolSequences, AControllerDestroyedMidSequenceLeavesTheSequencesHarmless) {
  LockHouse h;
  Object& manager = h.world.create_object("GameManager");
  manager.add_component<GameManager>();
  Object& stick = h.world.create_object("Explosivee");
  stick.set_tag("Explosivee");
  h.step();
  h.gc->Open_door_using_pick_lock(&h.indicator);
  h.gc->Object_toPick = &stick;
  h.gc->OnclickPdrop();
  h.world.destroy(*h.player);
  // Fifty steps are 6.25 s, past the 3 s of the pick lock and the 5 s of the blast, so each had
  // its chance to act on the destroyed controller.
  h.step(50);  // both sequences wake without their controller
  // With no controller left, neither sequence may finish its work: the door stays locked and the
  // stick is not marked for removal.
  EXPECT_TRUE(h.door.locked);
  EXPECT_FALSE(stick.pending_destroy());
}

// ---------------------------------------------------------------- binoculars

TEST(Binoculars, TheOfferTextShowsForOneAndAHalfGameSeconds) {
  // The text stays for 1.5 s of game time, or twelve steps. The twenty paused steps are 2.5 s of
  // real time, so a real-time wait would hide it too early.
  PlayerHouse h;
  Object& text = *h.hud_object("BinocularsText");
  h.step();
  h.gc->Purchase_Binoculors(&text);
  EXPECT_TRUE(text.active_self());
  h.world.set_time_scale(0);
  h.step(20);
  EXPECT_TRUE(text.active_self());
  h.world.set_time_scale(1);
  h.step(11);  // 1.375 s
  EXPECT_TRUE(text.active_self());
  h.step();
  EXPECT_FALSE(text.active_self());
}

// ---------------------------------------------------------------- peeking

struct PeekHouse : PlayerHouse {
  // The owner, his phone and the peek point are built in this order because later members hang
  // under earlier ones or are added to them.
  Object& owner = world.create_object("Neighbour");
  Neighbour_controller& neighbour = owner.add_component<Neighbour_controller>();
  AudioSource& phone = world.create_object("Phone", &owner).add_component<AudioSource>();
  Object& peek_point = ahead("PeekPoint", 5.0f, 13);
  Animator& peek_animation = peek_point.add_component<Animator>();
  Object& glow = world.create_object("Glow", &peek_point);

  // The owner stands far from the player and is in the middle of a muted call with a 2 s limit.
  // The peek animation starts disabled and the phone muted, so the effects of the press can be
  // seen as changes.
  PeekHouse() {
    owner.set_tag("Neighbour");
    owner.transform().set_position({20, 1, 20});
    Object& waypoint = world.create_object("Waypoint");
    waypoint.transform().set_position({25, 1, 20});
    neighbour.Neighbour_Path.push_back(&waypoint);
    // A call already in progress is what the peek has to end; `time_forPhonetalk` sets how long it
    // still runs after the press.
    neighbour.Using_phone = true;
    neighbour.time_forPhonetalk = 2.0f;
    phone.mute = true;
    peek_animation.set_enabled(false);
    gc->Neighbour_Controls = &neighbour;
    gc->Objectto_peekthrough = &peek_point;
    gc->particle_effectsoverPeekpoint = &glow;
    gc->NeedtoPeek_first = true;
    gc->PlayertoOpen_mainDoor = true;
  }
};

TEST(Peek, EndsThePhoneCallOnRealTimeAndUnmutesTheOwner) {
  PeekHouse h;
  h.step();
  ASSERT_TRUE(h.shown(h.gc->Peek_nutton));
  h.gc->OnclickPeek_Button();
  EXPECT_TRUE(h.peek_animation.enabled());
  EXPECT_FALSE(h.glow.active_self());
  EXPECT_FALSE(h.shown(h.gc->Peek_nutton));
  EXPECT_FALSE(h.gc->NeedtoPeek_first);
  EXPECT_FALSE(h.phone.mute);
  // The call goes on for its two seconds of real time, paused or not.
  h.world.set_time_scale(0);
  // Fifteen steps are 1.875 s and the next one reaches the 2 s of `time_forPhonetalk`. At time
  // scale 0 only a wait on real time can end the call, after which the owner goes back to his
  // path.
  h.step(15);
  EXPECT_TRUE(h.neighbour.Using_phone);
  h.step();
  EXPECT_FALSE(h.neighbour.Using_phone);
  EXPECT_TRUE(h.neighbour.Follow_path);
}

TEST(Peek, OnceDoneTheProbeOffersTheMainGateInsteadOfThePeek) {
  PeekHouse h;
  Object& gate = h.ahead("Gate", 6.0f, 11);
  // The peek point stands at 5 m, in front of the gate at 6 m, so it is moved away to let the
  // probe reach the gate.
  h.aside(h.peek_point);
  h.step();
  EXPECT_FALSE(h.shown(h.gc->open_mainGateButton));  // not before the peek
  // The press works on the stored peek point, not on what the probe sees, so it still succeeds
  // after the point has been moved. It clears `NeedtoPeek_first`, which had held the gate back.
  h.gc->OnclickPeek_Button();
  h.step();
  EXPECT_TRUE(h.shown(h.gc->open_mainGateButton));
  EXPECT_EQ(h.gc->Door_toOpenClose.get(), &gate);
}

// ---------------------------------------------------------------- banana and dynamite

// A special object lying in reach, the HUD's buttons for it, the sounds and, for house 13,
// the oil object waiting out of sight.
struct ThrowHouse : PlayerHouse {
  // References without an initialiser here are set in the constructor's list. They are initialised
  // in declaration order, so the item must come before its body and children, and the blast before
  // its sound.
  Object& item;
  RigidBody& body;
  AudioSource& cartoon = source("Cartoon");
  Object& oil = world.create_object("Oil");
  Object& blast;
  Object& stick;
  AudioSource& bang;
  Object& banana_glow = *hud_object("BananaGlow");
  Object& dynamite_glow = *hud_object("DynamiteGlow");

  // Sets up the item as already chosen for picking, so the tests can press the buttons without
  // aiming. Things an action should switch on start off (oil, blast, bang), and things it should
  // switch off start on (both highlights and both buttons).
  ThrowHouse(int house, const std::string& tag)
      : PlayerHouse(house),
        item(world.create_object("Item")),
        body(item.add_component<RigidBody>()),
        blast(world.create_object("Blast", &item)),
        stick(world.create_object("Stick", &item)),
        bang(blast.add_component<AudioSource>()) {
    item.set_tag(tag);
    item.transform().set_position({2, 0.5f, 2});
    item.add_component<BoxCollider>().size = glm::vec3(0.2f);
    oil.set_active(false);
    blast.set_active(false);
    bang.set_enabled(false);
    banana_glow.set_active(true);
    dynamite_glow.set_active(true);
    gc->Pick_banana = button("Banana");
    gc->Pick_Explosive = button("Explosive");
    gc->Pick_banana->object().set_active(true);
    gc->Pick_Explosive->object().set_active(true);
    // Both the object and its body are handed over, as the throw needs the body for its force
    // while the carrying needs the object.
    gc->Object_toPick = &item;
    gc->rb_objecttoPick = &body;
    gc->Cartoon_eatingPickandDropSoundsource = &cartoon;
    gc->Pick_sound = clip("pick", 0.3f);
    gc->Drop_sound = clip("drop", 0.3f);
    gc->amount_of_force = 50;
    gc->Oil_Object = &oil;
    gc->Banana_ObjectLevel13 = &item;
    gc->Dynamite_Explosion = &blast;
    gc->Dynamite = &stick;
    gc->ExplosionAudioSource = &bang;
    gc->ParticleeffectOverOverKey = &dynamite_glow;
    gc->ParticleeffectOverOverKey2 = &banana_glow;
  }
};

TEST(Carry, BananaAndDynamiteAreHeldInViewFrozenAndActive) {
  struct Case {
    bool banana;
    int house;
    std::string tag;
    bool banana_glow_out;
    bool dynamite_glow_out;
  };
  // Each case changes the tag, the house or the handler, to separate what the highlights depend
  // on. The banana's goes out in house 13 but not in house 2, and the dynamite's needs the
  // "Explosivee" tag, not just the dynamite button.
  const std::vector<Case> cases = {
      {true, 13, "Banana", true, false},
      {true, 2, "Banana", false, false},  // the banana's highlight is house 13's
      {false, 2, "Explosivee", false, true},
      {false, 2, "Untagged", false, false},  // only the tagged dynamite has the highlight
  };
  for (const Case& c : cases) {
    ThrowHouse h(c.house, c.tag);
    h.step();
    if (c.banana) {
      h.gc->OnclickPick_banana();
    } else {
      h.gc->OnclickPick_Explosive();
    }
    const std::string label = c.tag + " in house " + std::to_string(c.house);
    EXPECT_EQ(h.item.parent(), h.camera) << label;
    EXPECT_TRUE(h.item.active_self()) << label;
    // The held item sits exactly at the camera's position. The frozen position and disabled
    // gravity checked next keep physics from pulling it out of the player's view.
    EXPECT_NEAR(glm::distance(h.item.transform().position(), h.camera->transform().position()), 0.0f, 1e-5f) << label;
    EXPECT_EQ(h.body.constraints, kFreezePosition) << label;
    EXPECT_FALSE(h.body.use_gravity) << label;
    EXPECT_TRUE(h.gc->Picked_Up) << label;
    // Both buttons were visible before the press; only the one that was used may disappear.
    EXPECT_FALSE(h.shown(c.banana ? h.gc->Pick_banana : h.gc->Pick_Explosive)) << label;
    EXPECT_TRUE(h.shown(c.banana ? h.gc->Pick_Explosive : h.gc->Pick_banana)) << label;
    EXPECT_EQ(h.banana_glow.active_self(), !c.banana_glow_out) << label;
    EXPECT_EQ(h.dynamite_glow.active_self(), !c.dynamite_glow_out) << label;
    EXPECT_EQ(one_shots(h.cartoon), 1) << label;
  }
}

TEST(Throw, OilSpillsWhereTheBananaLiesThreeRealSecondsLaterOnlyInHouseThirteen) {
  struct Case {
    int house;
    std::string tag;
    bool spills;
  };
  // Spilling needs both house 13 and the "Banana" tag; the second and third cases each break one
  // of the two conditions.
  const std::vector<Case> cases = {{13, "Banana", true}, {2, "Banana", false}, {13, "Explosivee", false}};
  for (const Case& c : cases) {
    ThrowHouse h(c.house, c.tag);
    h.step();
    // The banana handler is used for the dynamite case as well, so what separates the cases is the
    // tag on the object and not the button that picked it up.
    h.gc->OnclickPick_banana();
    h.gc->OnclickPdrop();
    // Real time: the spill comes while the game is paused too.
    h.world.set_time_scale(0);
    // The spill is due after 3 s: 23 steps stop at 2.875 s and the next one reaches it.
    h.step(23);  // 2.875 s
    EXPECT_FALSE(h.oil.active_self()) << c.tag << " in house " << c.house;
    h.step();
    EXPECT_EQ(h.oil.active_self(), c.spills) << c.tag << " in house " << c.house;
    if (c.spills) {
      EXPECT_EQ(h.oil.transform().position(), h.item.transform().position());
    }
  }
}

// The timeline after the throw: at 2.5 s (step 20) the blast and its sound come on and the stick
// vanishes; at 5 s (step 40) the explosion counts as over and the item is destroyed. Both houses
// must behave the same, and neither may spill oil.
TEST(Throw, DynamiteBlowsUpInAnyHouseOnRealTimeAndIsGoneWhenTheExplosionHasOccured) {
  for (const int house : {2, 13}) {
    ThrowHouse h(house, "Explosivee");
    h.step();
    h.gc->OnclickPick_Explosive();
    h.gc->OnclickPdrop();
    // A `Ref` turns false once its object is destroyed, which makes the removal testable. `h.item`
    // is a plain reference and must not be used after that point.
    Ref<Object> thrown = &h.item;
    h.world.set_time_scale(0);
    h.step(19);  // 2.375 s
    EXPECT_FALSE(h.blast.active_self()) << "house " << house;
    h.step();  // 2.5 s
    EXPECT_TRUE(h.blast.active_self()) << "house " << house;
    EXPECT_TRUE(h.bang.enabled()) << "house " << house;
    EXPECT_FALSE(h.stick.active_self()) << "house " << house;
    EXPECT_FALSE(h.gc->Explsion_Occured) << "house " << house;
    h.step(19);
    // Now at 4.875 s: the blast has been showing for a while, but the item must exist until the
    // full 5 s are over.
    EXPECT_TRUE(thrown) << "house " << house;
    h.step();  // 5 s
    EXPECT_TRUE(h.gc->Explsion_Occured) << "house " << house;
    h.step();  // removal happens at the end of the frame
    EXPECT_FALSE(thrown) << "house " << house;
    EXPECT_FALSE(h.oil.active_self()) << "house " << house;
  }
}

// The first throw starts its fuse at 0 s and the second comes at 1.5 s. The first sequence ends at
// 5 s and destroys the item, so a second one, due at 6.5 s, would wake to an object that is
// already gone.
TEST(Throw, ThrowingAgainDuringTheBlastDoesNotCrashAndTheBlastTakesOnlyTheDynamite) {
  ThrowHouse h(2, "Explosivee");
  h.step();
  h.gc->OnclickPick_Explosive();
  h.gc->OnclickPdrop();
  h.step(12);  // 1.5 s: still lying there, fuse burning
  h.gc->OnclickPick_Explosive();
  h.gc->OnclickPdrop();
  // The player turns to a valuable before the blast ends: the probe points the pick at it.
  Object& ring = h.ahead("Ring", 1.5f, 18);
  // The ring becomes the current `Object_toPick` while the fuse burns. The blast must therefore
  // remember the object that was thrown; destroying whatever is selected at the end would remove
  // the ring.
  ring.add_component<RigidBody>();
  ring.add_component<CollectableScript>();
  h.step(30);  // 5.25 s after the first throw
  EXPECT_TRUE(h.gc->Explsion_Occured);
  EXPECT_EQ(h.gc->Object_toPick.get(), &ring);
  // Twelve more steps bring the time to 6.75 s after the first throw, beyond the 6.5 s at which a
  // second blast would finish.
  h.step(12);  // past where a second blast would have ended
  EXPECT_TRUE(ring.active_self());
  EXPECT_FALSE(ring.pending_destroy());
  // The lookup goes by name because the item has been destroyed by now and `h.item` no longer
  // refers to a live object.
  EXPECT_EQ(h.world.find_object("Item"), nullptr);
}

// ---------------------------------------------------------------- rope and tying

struct RopeHouse : PlayerHouse {
  // The controller is given only the bonds, while the animator for the tied pose is on their
  // parent, the figure. That parent link must stay, or the pose has no way to be reached from what
  // is wired here.
  Object& rope = world.create_object("Rope");
  Object& owner_figure = world.create_object("Figure");
  Animator& tied_pose = owner_figure.add_component<Animator>();
  Object& bonds = world.create_object("Bonds", &owner_figure);
  AudioSource& cartoon = source("Cartoon");
  AudioSource& thud = source("Thud");

  // The bonds, the pose and the thud all start off, so the test can follow the order in which the
  // tying switches them on.
  RopeHouse() {
    gc->Pick_rope = button("Rope");
    gc->Drop_Rope = button("Tie");
    gc->Pick_rope->object().set_active(true);
    gc->Object_toPick = &rope;
    gc->Rope_Tobetied = &bonds;
    gc->Hitted_HeadSoundSource = &thud;
    gc->Cartoon_eatingPickandDropSoundsource = &cartoon;
    gc->Pick_sound = clip("pick", 0.3f);
    gc->Drop_sound = clip("drop", 0.3f);
    bonds.set_active(false);
    tied_pose.set_enabled(false);
    thud.set_enabled(false);
  }
};

TEST(Rope, TakingItRemovesTheRopeAndCarriesIt) {
  RopeHouse h;
  // The rope object itself is destroyed when taken, so it is watched through a `Ref`; from then on
  // `Rope_Picked` alone says that the player has it.
  Ref<Object> rope = &h.rope;
  h.step();
  h.gc->OnclickPick_Rope();
  EXPECT_TRUE(h.gc->Rope_Picked);
  EXPECT_FALSE(h.shown(h.gc->Pick_rope));
  EXPECT_EQ(one_shots(h.cartoon), 1);
  // Destruction takes effect at the end of a frame, so the reference is checked only after one
  // more step.
  h.step();
  EXPECT_FALSE(rope);
}

TEST(Rope, TyingShowsTheRopeThenThePoseThenTiesHimOnRealTime) {
  RopeHouse h;
  h.step();
  h.gc->OnclickPick_Rope();
  // The tie button is shown by hand, since this scene has no tying spot to offer it.
  h.gc->Drop_Rope->object().set_active(true);
  // The press gives up the rope and shows the bonds at once; the pose, the tied flag and the thud
  // follow on a delay.
  h.gc->OnclickPdrop_Tie();
  EXPECT_FALSE(h.gc->Rope_Picked);
  EXPECT_FALSE(h.shown(h.gc->Drop_Rope));
  EXPECT_TRUE(h.bonds.active_self());
  EXPECT_FALSE(h.tied_pose.enabled());
  h.world.set_time_scale(0);  // real time: the tying goes on while paused
  // Counted from the press: the pose is on at 2.5 s (step 20), he is tied at 5.5 s (step 44) but
  // not at 5.375 s, and the thud is on by 6.5 s (step 52).
  h.step(20);                 // 2.5 s
  EXPECT_TRUE(h.tied_pose.enabled());
  EXPECT_FALSE(h.gc->Neighbour_Tied);
  h.step(23);  // 5.375 s
  EXPECT_FALSE(h.gc->Neighbour_Tied);
  h.step();  // 5.5 s
  EXPECT_TRUE(h.gc->Neighbour_Tied);
  EXPECT_FALSE(h.thud.enabled());
  h.step(8);  // 6.5 s
  EXPECT_TRUE(h.thud.enabled());
}

// ---------------------------------------------------------------- the volumes that offer them

struct SpotHouse : PlayerHouse {
  // A trigger volume with an item inside it. The 2 m box around (0, 1, 6) covers z from 5 to 7, so
  // the player is inside at z = 6 and well outside at z = 0.
  Object& spot = world.create_object("Spot");
  ToolSpot& tool_spot = spot.add_component<ToolSpot>();
  Object& banana = world.create_object("Banana");
  RigidBody& banana_body = banana.add_component<RigidBody>();

  SpotHouse() {
    gc->Pick_banana = button("Banana");
    gc->Drop_Rope = button("Tie");
    spot.set_layer(2);
    spot.transform().set_position({0, 1, 6});
    auto& volume = spot.add_component<BoxCollider>();
    volume.is_trigger = true;
    volume.size = {2, 2, 2};
    banana.transform().set_position({0, 0.1f, 6});
    // Without gravity the banana stays where it was put, so its distance from the spot changes
    // only when a test moves it.
    banana_body.use_gravity = false;
    tool_spot.item = &banana;
    tool_spot.button = &gc->Pick_banana->object();
  }
  // The player is moved by setting the position, not by walking. The steps afterwards give physics
  // time to report the entry and the spot time to react.
  void walk_in() {
    player->transform().set_position({0, 1, 6});
    step(3);
  }
  void walk_out() {
    player->transform().set_position({0, 1, 0});
    step(3);
  }
};

TEST(ToolSpot, OffersItsItemWhileThePlayerStandsInsideAndNothingIsCarried) {
  SpotHouse h;
  h.step();
  // The player starts outside the box, so a button visible now would mean that the offer ignores
  // where he stands.
  EXPECT_FALSE(h.shown(h.gc->Pick_banana));
  h.walk_in();
  EXPECT_TRUE(h.shown(h.gc->Pick_banana));
  EXPECT_EQ(h.gc->Object_toPick.get(), &h.banana);
  EXPECT_EQ(h.gc->rb_objecttoPick.get(), &h.banana_body);
  h.walk_out();
  EXPECT_FALSE(h.shown(h.gc->Pick_banana));
  h.walk_in();
  h.gc->OnclickPick_banana();
  // He is still inside the volume, so the button stays hidden only because something is being
  // carried.
  h.step(3);
  EXPECT_FALSE(h.shown(h.gc->Pick_banana));  // carried now
}

// The throw is imitated by hand: the banana is unparented and moved, and the carried state is
// cleared. The player never leaves the volume, so distance from the original place is all that can
// withhold the offer.
TEST(ToolSpot, AnItemThrownAwayIsNoLongerOfferedFromWhereItLay) {
  SpotHouse h;
  h.step();
  h.walk_in();
  h.gc->OnclickPick_banana();
  h.step(3);
  // Thrown across the room: the player still stands at the table, the banana lies 4 m off.
  h.banana.set_parent(nullptr);
  h.banana.transform().set_position({0, 0.1f, 10});
  h.gc->Picked_Up = false;
  h.gc->Object_toPick = nullptr;
  h.step(3);
  EXPECT_FALSE(h.shown(h.gc->Pick_banana)) << "the button would fetch it from across the room";
  EXPECT_EQ(h.gc->Object_toPick.get(), nullptr);
  // This is about 0.22 m from where it first lay, so the spot must accept an item lying near its
  // old place and not only exactly on it.
  h.banana.transform().set_position({0.2f, 0.1f, 6.1f});  // back where it lay
  h.step();
  EXPECT_TRUE(h.shown(h.gc->Pick_banana));
}

TEST(ToolSpot, TheTyingSpotOffersTheTieOnlyWithTheRopeAndUntilHeIsTied) {
  SpotHouse h;
  // The tying spot offers no object, just an action, so `item` is null and the offer depends on
  // the rope instead of on where an item lies.
  h.tool_spot.item = nullptr;
  h.tool_spot.needs_rope = true;
  h.tool_spot.button = &h.gc->Drop_Rope->object();
  h.step();
  h.walk_in();
  EXPECT_FALSE(h.shown(h.gc->Drop_Rope));
  h.gc->Rope_Picked = true;
  h.step();
  EXPECT_TRUE(h.shown(h.gc->Drop_Rope));
  // `Rope_Picked` is still true and the player has not moved, so the tied flag alone must take the
  // button away.
  h.gc->Neighbour_Tied = true;
  h.step();
  EXPECT_FALSE(h.shown(h.gc->Drop_Rope));
}

}  // namespace
}  // namespace hb::test

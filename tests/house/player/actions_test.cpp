// The everyday actions: taking a valuable (once, however often pick is pressed), throwing a
// carried object, eating and its label, keys and their highlights, the case, hinged doors
// and their closers, the main gate and the lift's run.
#include <gtest/gtest.h>

#include "house/outcomes/collection_manager.h"
#include "house/player/check_item_distance.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

// The tests set up a controller's fields as the scene and its detection would, call the methods
// bound to the buttons, and step frames of 0.125 s to see what follows at once and what follows
// later. Each derived house adds what one group of actions needs: valuables, food, doors or a
// lift. Many actions raise a flag such as Picked_Up, Pick_toEat or Door_opened and lower it after
// a delay, so the checks usually sit just before and just after that moment. A first step comes
// before the press, so that the components are running and a valuable ahead has been offered.
constexpr float kNear = 1.5f;

// ---------------------------------------------------------------- valuables

struct LootHouse : PlayerHouse {
  CollectionManager& take = world.create_object("Collection").add_component<CollectionManager>();

  // The item number selects the inventory entry, so 4 is counted under "Item4", while the worth is
  // added to "Cash". The body is there because taking a valuable freezes it and turns its gravity
  // off.
  Object& valuable(const std::string& name, int item, int worth, float distance = kNear) {
    Object& o = ahead(name, distance, 18);
    o.add_component<RigidBody>();
    auto& loot = o.add_component<CollectableScript>();
    loot.itemNo = item;
    loot.priceReward = worth;
    return o;
  }
  // The pick button's binding: the action first, then the animation.
  void press_pick() {
    gc->OnclickPick();
    gc->Pick();
  }
};

TEST(Valuable, TakenHalfASecondAfterThePressIntoTheCamera) {
  LootHouse h;
  Object& ring = h.valuable("Ring", 4, 120);
  // This frame lets the controller find the ring ahead and show the button, without which there is
  // nothing to press.
  h.step();
  ASSERT_TRUE(h.shown(h.gc->Pick_button));
  h.press_pick();
  h.step(3);  // 0.375 s
  EXPECT_TRUE(ring.active_self());
  // Five frames in all, 0.625 s, so the half second lies between the two checks of the ring.
  h.step(2);
  EXPECT_FALSE(ring.active_self());
  EXPECT_EQ(ring.parent(), h.camera);
  EXPECT_NEAR(glm::distance(ring.transform().position(), h.camera->transform().position()), 0.0f, 1e-5f);
  auto* body = ring.get_component<RigidBody>();
  EXPECT_EQ(body->constraints, kFreezePosition);
  EXPECT_FALSE(body->use_gravity);
  EXPECT_FALSE(h.shown(h.gc->Pick_button));
  EXPECT_EQ(h.prefs.get_int("Item4"), 1);
  EXPECT_EQ(h.prefs.get_int("Cash"), 120);
}

TEST(Valuable, PressedTwicePaysOnce) {
  LootHouse h;
  h.valuable("Ring", 4, 120);
  h.step();
  h.press_pick();
  h.step();
  // Only 0.125 s after the first press the ring is still active and could be chosen again. The 1.5
  // s that follow give a second payout time to arrive, which would show as 2 and 240.
  h.press_pick();  // the hands are still picking
  h.step(12);
  EXPECT_EQ(h.prefs.get_int("Item4"), 1);
  EXPECT_EQ(h.prefs.get_int("Cash"), 120);
}

// Walking lowers the pick flags, so the hands alone cannot stop a second press from
// reaching the same valuable.
TEST(Valuable, PressedAgainAfterWalkingStillPaysOnce) {
  LootHouse h;
  h.valuable("Ring", 4, 120);
  h.step();
  h.press_pick();
  h.gc->Run();
  h.press_pick();
  h.step(12);
  EXPECT_EQ(h.prefs.get_int("Item4"), 1);
  EXPECT_EQ(h.prefs.get_int("Cash"), 120);
}

TEST(Valuable, InventoryGrowsPerKind) {
  LootHouse h;
  // Starting from 3 shows that a taking adds to the stored count and does not overwrite it: 3
  // becomes 4 and then 5, while the cash becomes 10 + 15 = 25.
  h.prefs.set_int("Item7", 3);
  Object& first = h.valuable("Watch", 7, 10);
  h.step();
  h.press_pick();
  h.step(10);
  // The second watch is placed at the same spot, so the first must be gone or it could be the one
  // picked again.
  ASSERT_FALSE(first.active_self());
  h.valuable("Watch2", 7, 15);
  h.valuable("Phone", 2, 30, 2.5f);  // behind the second watch
  h.step();
  h.press_pick();
  h.step(10);
  EXPECT_EQ(h.prefs.get_int("Item7"), 5);
  EXPECT_EQ(h.prefs.get_int("Item2"), 0);
  EXPECT_EQ(h.prefs.get_int("Cash"), 25);
}

TEST(Valuable, PickSoundHonoursTheSoundSetting) {
  // 0 is sound on and 1 is sound off.
  for (const int sfx : {0, 1}) {
    LootHouse h;
    h.prefs.set_int("SFX", sfx);
    AudioSource& pick = h.source("PickSound");
    pick.clip = PlayerHouse::clip("pick", 0.3f);
    h.gc->pick_sound = &pick;
    h.valuable("Ring", 1, 5);
    h.step();
    h.press_pick();
    // Read with no step after the press: the sound belongs to the press, not to the moment the
    // ring disappears half a second later.
    EXPECT_EQ(pick.is_playing(), sfx == 0) << sfx;
  }
}

TEST(Valuable, TakingOneLetsTheSelectionChooseAgain) {
  LootHouse h;
  Object& shelf = h.world.create_object("Shelf");
  Object& far_vase = h.world.create_object("Vase", &shelf);
  // Far behind the ring, which is 1.5 away. With one item allowed, the nearer ring is shown and
  // the vase is switched off.
  far_vase.transform().local_position = {0, 1, 40};
  Object& ring = h.valuable("Ring", 3, 40);
  // Moved under the shelf because the selection is given the shelf as the parent of its items.
  ring.set_parent(&shelf);
  auto& selection = h.world.create_object("Selection").add_component<checkItemDistance>();
  selection.itemsParent = &shelf;
  selection.totalItems = 1;
  h.step();
  ASSERT_TRUE(ring.active_self());
  ASSERT_FALSE(far_vase.active_self());
  h.press_pick();
  // 0.625 s, past the half second after which the ring is taken and its place in the selection
  // comes free.
  h.step(5);
  EXPECT_FALSE(ring.active_self());
  EXPECT_TRUE(far_vase.active_self()) << "the selection chose again";
  EXPECT_EQ(h.prefs.get_int("Cash"), 40);
}

// ---------------------------------------------------------------- carried objects

TEST(Carry, DropThrowsAlongTheCameraAndEndsTheCoolDownASecondLater) {
  PlayerHouse h;
  AudioSource& cartoon = h.source("Cartoon");
  h.gc->Cartoon_eatingPickandDropSoundsource = &cartoon;
  h.gc->Drop_sound = PlayerHouse::clip("drop", 0.4f);
  h.gc->amount_of_force = 300;
  // The carried state is built by hand: a child of the camera, frozen and without gravity.
  // Dropping has to undo all three.
  Object& banana = h.world.create_object("Banana", h.camera);
  auto& body = banana.add_component<RigidBody>();
  body.constraints = kFreezePosition;
  body.use_gravity = false;
  h.gc->Object_toPick = &banana;
  h.gc->rb_objecttoPick = &body;
  h.gc->Picked_Up = true;
  h.gc->drop_button->object().set_active(true);
  h.step();
  h.gc->OnclickPdrop();
  EXPECT_EQ(body.constraints, 0);
  EXPECT_TRUE(body.use_gravity);
  EXPECT_EQ(banana.parent(), nullptr);
  // Read before another step, while the force is still waiting to be applied to the body.
  const glm::vec3 push = body.pending_force();
  EXPECT_NEAR(push.z, 300.0f, 1e-3f);
  EXPECT_FALSE(h.shown(h.gc->drop_button));
  EXPECT_TRUE(cartoon.is_sounding());
  // 0.875 s here and 1.125 s after the next two frames, on either side of the one-second
  // cool-down.
  h.step(7);
  EXPECT_TRUE(h.gc->Picked_Up);
  h.step(2);
  EXPECT_FALSE(h.gc->Picked_Up);
}

// ---------------------------------------------------------------- food

struct FoodHouse : PlayerHouse {
  ui::Text& label = world.create_object("FoodLeft", hud).add_component<ui::Text>();
  // Stands in for detection by naming the food as the chosen object and showing the button. The
  // same field also holds keys and the case, so a new object replaces whatever was chosen before.
  Object* serve(const std::string& name) {
    Object& food = world.create_object(name);
    gc->Object_ToEatOrKeyPicked = &food;
    gc->Eat_Button->object().set_active(true);
    return &food;
  }
};

TEST(Eat, CountsMealsShowsWhatIsLeftAndSetsEatenAtTheCount) {
  FoodHouse h;
  h.gc->MustEatatleat_Count = 2;
  h.gc->FoodAte_Text = &h.label;
  h.label.text = "2";
  h.step();
  struct Meal {
    std::string label;
    bool eaten;
  };
  // Two meals are required and three are eaten. The label goes 2, 1, 0 and then stays at 0 instead
  // of turning negative, while the counter still goes on to 3.
  const Meal meals[] = {{"1", false}, {"0", true}, {"0", true}};
  int n = 0;
  for (const Meal& m : meals) {
    // The reference turns false once the food is destroyed, which is how the test can ask about it
    // after the step.
    Ref<Object> food = h.serve("Food" + std::to_string(n));
    h.gc->OnclickEat();
    h.step();
    ++n;
    EXPECT_FALSE(food) << "meal " << n;
    EXPECT_FALSE(h.shown(h.gc->Eat_Button)) << "meal " << n;
    EXPECT_EQ(h.gc->Eated_objectsCounter, n);
    EXPECT_EQ(h.label.text, m.label) << "meal " << n;
    EXPECT_EQ(h.gc->Eated_Food, m.eaten) << "meal " << n;
  }
}

TEST(Eat, WithoutALabelStillCountsAndCoolsDown) {
  FoodHouse h;
  h.gc->MustEatatleat_Count = 1;
  h.step();
  h.serve("Apple");
  h.gc->OnclickEat();
  // The count is reached with the first meal, and both flags are up before any frame has passed.
  EXPECT_TRUE(h.gc->Eated_Food);
  EXPECT_TRUE(h.gc->Pick_toEat);
  // Nine frames are 1.125 s, by which time the eating flag has come down.
  h.step(9);
  EXPECT_FALSE(h.gc->Pick_toEat);
}

// ---------------------------------------------------------------- keys and the case

TEST(Keys, EachKeyPutsOutItsOwnHighlight) {
  PlayerHouse h;
  // References instead of plain pointers, since the highlights are destroyed and must still be
  // asked about afterwards.
  Ref<Object> first_glow = &h.world.create_object("KeyGlow");
  Ref<Object> second_glow = &h.world.create_object("KeyGlow2");
  h.gc->ParticleeffectOverOverKey = first_glow;
  h.gc->ParticleeffectOverOverKey2 = second_glow;
  h.step();
  Ref<Object> key = &h.world.create_object("Key");
  h.gc->Object_ToEatOrKeyPicked = key;
  h.gc->Pick_Key->object().set_active(true);
  h.gc->OnclickKeyPicked();
  h.step();
  EXPECT_FALSE(key);
  EXPECT_FALSE(h.shown(h.gc->Pick_Key));
  EXPECT_FALSE(first_glow);
  EXPECT_TRUE(second_glow);
  EXPECT_EQ(h.gc->Numberof_KeysPicked, 1);
  EXPECT_TRUE(h.gc->Key_Picked);

  // With the flag down again but one key already counted, the second key must still put out the
  // second highlight, so the choice cannot rest on this flag.
  h.gc->Key_Picked = false;  // some houses clear it
  h.gc->Object_ToEatOrKeyPicked = &h.world.create_object("Key2");
  h.gc->OnclickKeyPicked();
  h.step();
  EXPECT_FALSE(second_glow);
  EXPECT_EQ(h.gc->Numberof_KeysPicked, 2);
  EXPECT_TRUE(h.gc->Key_Picked);
}

TEST(Keys, HouseWithoutHighlightsIsFine) {
  PlayerHouse h;
  h.step();
  // Neither a highlight nor a key object has been set here; both presses must pass over what is
  // absent and still be counted.
  h.gc->OnclickKeyPicked();
  h.gc->OnclickKeyPicked();
  EXPECT_EQ(h.gc->Numberof_KeysPicked, 2);
}

TEST(Case, OpensWithItsSoundAndPutsOutTheHighlight) {
  PlayerHouse h;
  Object& box = h.world.create_object("Case");
  Animator& lid = box.add_component<Animator>();
  // The lid's animator and the sound source both start disabled, because opening the case works by
  // enabling them.
  lid.set_enabled(false);
  AudioSource& creak = h.source("BoxOpening");
  creak.set_enabled(false);
  Ref<Object> glow = &h.world.create_object("CaseGlow");
  Object& closers = h.world.create_object("Closers");
  closers.set_active(false);
  h.gc->Object_ToEatOrKeyPicked = &box;
  h.gc->Box_OpeningAudiosource = &creak;
  h.gc->ParticleeffectOverOverKey = glow;
  h.gc->close_colliders = &closers;
  h.gc->Open_Case->object().set_active(true);
  h.step();
  h.gc->OnclickOpenCase();
  // The highlight's reference is tested after a full frame, once its destruction has taken effect.
  h.step();
  EXPECT_FALSE(h.shown(h.gc->Open_Case));
  EXPECT_TRUE(closers.active_self());
  EXPECT_TRUE(creak.enabled());
  EXPECT_FALSE(glow);
  EXPECT_TRUE(lid.enabled());
  EXPECT_TRUE(h.gc->Case_Opened);
}

// ---------------------------------------------------------------- hinged doors

struct DoorHouse : PlayerHouse {
  Object& closers = world.create_object("Closers");
  AudioSource& effects = source("Effects");
  // Slots 0 and 1 hold equal closing controllers, as do 2 and 3, so a test that must tell the
  // slots apart replaces them. The closing clip's 0.75 s matters too: the doors stay taken until
  // that time has passed.
  DoorHouse() {
    closers.set_active(false);
    gc->close_colliders = &closers;
    gc->Sound_source = &effects;
    gc->Door_open = clip("door_open", 0.9f);
    gc->Door_close = clip("door_close", 0.75f);
    gc->main_door_open = clip("main_door_open", 1.2f);
    gc->open_controller_0 = controller("door_open");
    gc->open_controllerdoor_3 = controller("door_open_reverse");
    gc->close_controller_0 = controller("door_close");
    gc->close_controller_1 = controller("door_close");
    gc->close_controller_2 = controller("door_close_reverse");
    gc->close_controller_3 = controller("door_close_reverse");
  }
  // Makes a door and also records it as the chosen one, so a later call replaces the earlier door.
  // The animator starts disabled, so that enabling it is the visible effect of opening.
  Animator& hinged(const std::string& name) {
    Object& door = world.create_object(name);
    door.set_layer(10);
    for (const char* part : {"Leaf", "LeftDoor", "RightDoor"}) world.create_object(part, &door);
    Animator& a = door.add_component<Animator>();
    a.set_enabled(false);
    gc->Door_toOpenClose = &door;
    return a;
  }
  // One source can carry several clips at once, so the voices are searched by clip name. They are
  // timed by real time, not game time.
  bool sounding(const std::string& clip_name) const {
    for (const auto& v : effects.voices()) {
      if (v.clip->name == clip_name && v.sounding(world.time().real_time)) return true;
    }
    return false;
  }
};

TEST(HingedDoor, OpensWithTheControllerOfItsNameAndArmsTheClosers) {
  struct Case {
    std::string name, controller;
  };
  // The door's name decides: door_1 takes the controller of slot 0 and door_3 the reversed one.
  for (const Case& c : {Case{"door_1", "door_open"}, Case{"door_3", "door_open_reverse"}}) {
    DoorHouse h;
    Animator& swing = h.hinged(c.name);
    h.gc->open_button->object().set_active(true);
    h.step();
    h.gc->OnclickOpenDoor();
    EXPECT_TRUE(swing.enabled()) << c.name;
    ASSERT_TRUE(swing.controller) << c.name;
    EXPECT_EQ(swing.controller->name, c.controller);
    EXPECT_FALSE(h.shown(h.gc->open_button));
    EXPECT_TRUE(h.closers.active_self());
    EXPECT_TRUE(h.gc->Door_opened);
    // 0.375 s here and 0.625 s after the next two frames, around the creak's half second.
    h.step(3);
    EXPECT_FALSE(h.sounding("door_open")) << "the creak comes half a second later";
    h.step(2);
    EXPECT_TRUE(h.sounding("door_open"));
  }
}

// Walking through a closer volume shuts the last door opened with the closer's controller,
// then, once the close sound has played, stops its animator and frees the doors again.
TEST(HingedDoor, CloserShutsTheDoorAndFreesTheDoorsAfterTheCloseSound) {
  DoorHouse h;
  Animator& swing = h.hinged("door_2");
  h.step();
  h.gc->OnclickOpenDoor();
  // A full second, so the opening and its delayed creak are under way before the closer comes into
  // play.
  h.step(8);
  Object& closer = h.world.create_object("Door02", &h.closers);
  auto& volume = closer.add_component<BoxCollider>();
  volume.is_trigger = true;
  volume.size = glm::vec3(2.0f);
  // Placed over the player, so the next step itself reports the entry instead of the test calling
  // the handler.
  closer.transform().set_position(h.player->transform().position());
  h.step();
  // The closers go off at once, while the door stays marked as opened until the sound is over, so
  // the same passage cannot shut it twice.
  EXPECT_FALSE(h.closers.active_self());
  EXPECT_TRUE(h.sounding("door_close"));
  EXPECT_TRUE(swing.enabled());
  EXPECT_EQ(swing.controller->name, "door_close_reverse");
  EXPECT_TRUE(h.gc->Door_opened);
  h.step(5);  // 0.625 s of the 0.75 s close sound
  EXPECT_TRUE(h.gc->Door_opened);
  EXPECT_TRUE(swing.enabled());
  // Now 0.875 s after the closing began, past the 0.75 s of the clip.
  h.step(2);
  EXPECT_FALSE(h.gc->Door_opened);
  EXPECT_FALSE(swing.enabled());
}

// The tool lays a closing volume on each side of a door. He opens it from either side: the
// volume on his own side, where he stands or steps back to, leaves it open; the one across
// the doorway, once he has passed through, shuts it.
TEST(HingedDoor, OnlyTheCloserAcrossTheDoorwayFromTheOpenerShutsIt) {
  struct Case {
    const char* what;
    float stands_at;  // along z; the doorway is at z = 0
  };
  for (const Case& c : {Case{"opened from before the door", -1.0f}, Case{"opened from behind it", 1.0f}}) {
    SCOPED_TRACE(c.what);
    DoorHouse h;
    Animator& swing = h.hinged("door_1");
    // The group bears the door's own name and stays at the origin, in the doorway, with one volume
    // 2 units to either side.
    Object& group = h.world.create_object("door_1", &h.closers);
    BoxCollider* volumes[2] = {};
    const float sides[2] = {2.0f, -2.0f};
    const char* side_names[2] = {"Behind", "Before"};
    for (int i = 0; i < 2; ++i) {
      Object& volume = h.world.create_object("Door0", &h.world.create_object(side_names[i], &group));
      volume.transform().set_position({0, 1.1f, sides[i]});
      volumes[i] = &volume.add_component<BoxCollider>();
      volumes[i]->is_trigger = true;
    }
    // A player at z = 1 has the volume at z = 2 on his own side, which is index 0; at z = -1 it is
    // index 1, at z = -2.
    BoxCollider& own_side = *volumes[c.stands_at > 0 ? 0 : 1];
    BoxCollider& far_side = *volumes[c.stands_at > 0 ? 1 : 0];
    // Set before the door is opened and not changed afterwards, so the two entries below differ
    // only in the volume passed in.
    h.player->transform().set_position({0, 0, c.stands_at});
    h.step();
    h.gc->OnclickOpenDoor();
    h.step(8);
    h.gc->on_trigger_enter(own_side);  // a step back, or standing in it as it comes on
    h.step();
    EXPECT_TRUE(h.closers.active_self());
    EXPECT_EQ(swing.controller->name, "door_open");
    EXPECT_FALSE(h.sounding("door_close"));
    h.gc->on_trigger_enter(far_side);  // through the doorway
    h.step();
    EXPECT_FALSE(h.closers.active_self());
    EXPECT_EQ(swing.controller->name, "door_close");
    EXPECT_TRUE(h.sounding("door_close"));
  }
}

TEST(HingedDoor, CloserNamesPickTheirControllers) {
  struct Case {
    std::string closer;
    // A pointer to the controller's slot, so that each row can name the field it expects and the
    // check can read it from that row's own house.
    std::shared_ptr<const AnimatorController> Game_controller::*controller;
  };
  const Case cases[] = {{"Door0", &Game_controller::close_controller_0},
                        {"Door01", &Game_controller::close_controller_1},
                        {"Door02", &Game_controller::close_controller_2},
                        {"Door03", &Game_controller::close_controller_3}};
  for (const Case& c : cases) {
    DoorHouse h;
    // Distinct controllers per slot, so a wrong choice shows.
    h.gc->close_controller_0 = h.controller("door_close");
    h.gc->close_controller_1 = h.controller("sliding_door_close");
    h.gc->close_controller_2 = h.controller("main_gate_close");
    h.gc->close_controller_3 = h.controller("door_close_reverse");
    Animator& swing = h.hinged("door");
    h.step();
    Object& closer = h.world.create_object(c.closer);
    auto& volume = closer.add_component<BoxCollider>();
    volume.is_trigger = true;
    // The door was never opened through its button: being the chosen door is enough for a closer
    // to act on it. The controller is swapped during the call, so no step is needed.
    h.gc->on_trigger_enter(volume);
    EXPECT_EQ(swing.controller, (*h.gc).*(c.controller)) << c.closer;
  }
}

TEST(HingedDoor, CloserWithNoDoorChosenOnlyFreesTheDoors) {
  DoorHouse h;
  h.step();
  // Raised by hand, because no door is chosen that could have raised it. The closer must still
  // lower it, or no door could be used again.
  h.gc->Door_opened = true;
  Object& closer = h.world.create_object("Door0");
  auto& volume = closer.add_component<BoxCollider>();
  volume.is_trigger = true;
  h.gc->on_trigger_enter(volume);
  // One second, longer than the 0.75 s close sound that the release waits for.
  h.step(8);
  EXPECT_FALSE(h.gc->Door_opened);
}

TEST(MainGate, OpensTheGateOnAnAncestorAndFreesTheDoorsTwoSecondsLater) {
  DoorHouse h;
  Object& gate = h.world.create_object("MainGate");
  h.world.create_object("RightDoor", &gate);
  Object& wing = h.world.create_object("LeftDoor", &gate);
  Animator& swing = gate.add_component<Animator>();
  // The gate brings its own controller, and opening only enables the animator; a hinged door is
  // given its controller when it is opened.
  swing.set_controller(h.controller("main_gate_open"));
  swing.set_enabled(false);
  wing.set_layer(11);
  // The chosen object is a wing without an animator of its own, so the one to enable has to be
  // found further up, on the gate.
  h.gc->Door_toOpenClose = &wing;
  h.gc->Door_opened = true;  // set when the gate was offered
  h.gc->open_mainGateButton->object().set_active(true);
  h.step();
  h.gc->OnclickOpenDoor_Main();
  EXPECT_TRUE(swing.enabled());
  EXPECT_FALSE(h.shown(h.gc->open_mainGateButton));
  EXPECT_TRUE(h.gc->Main_doorOpened);
  h.step(5);
  EXPECT_TRUE(h.sounding("main_door_open"));
  h.step(10);  // 1.875 s
  EXPECT_TRUE(h.gc->Door_opened);
  // 17 frames since the press make 2.125 s, just past the two seconds; the check before stood at
  // 1.875 s.
  h.step(2);
  EXPECT_FALSE(h.gc->Door_opened);
}

// ---------------------------------------------------------------- the lift

struct LiftHouse : PlayerHouse {
  Object& lower = world.create_object("LowerDoors");
  Door& lower_door = lower.add_component<Door>();
  Animator& lower_anim = lower.add_component<Animator>();
  Object& upper = world.create_object("UpperDoors");
  Door& upper_door = upper.add_component<Door>();
  Animator& upper_anim = upper.add_component<Animator>();
  Object& shaft = world.create_object("Shaft");
  // This is the shaft's animator; the object named Cabin is a child of the shaft.
  Animator& cabin = shaft.add_component<Animator>();

  LiftHouse() {
    // Both floors get the same two door parts and later equal controllers, so only the object
    // chosen decides which floor opens.
    for (Object* doors : {&lower, &upper}) {
      world.create_object("LeftDoor", doors);
      world.create_object("RightDoor", doors);
    }
    world.create_object("Cabin", &shaft);
    lower_anim.set_controller(controller("lift_doors"));
    upper_anim.set_controller(controller("lift_doors"));
    cabin.set_controller(controller("lift_cabin"));
    gc->liftDoors = &lower;
    gc->UpperLiftDoors = &upper;
    gc->liftCabin = &shaft;
  }
};

TEST(Lift, OpenButtonsOpenTheirDoors) {
  LiftHouse h;
  h.gc->openLiftBtn->set_active(true);
  h.gc->upperOpenLiftBtn->set_active(true);
  h.step();
  h.gc->OpenLift();
  EXPECT_EQ(h.lower_anim.current_state_name(), "OpenLift");
  EXPECT_TRUE(h.lower_door.opened);
  EXPECT_FALSE(h.shown(h.gc->openLiftBtn));
  // Read before the upper button is pressed, to show that the lower one leaves the other floor
  // alone.
  EXPECT_FALSE(h.upper_door.opened);
  h.gc->UpperOpenLift();
  EXPECT_EQ(h.upper_anim.current_state_name(), "OpenLift");
  EXPECT_TRUE(h.upper_door.opened);
  EXPECT_FALSE(h.shown(h.gc->upperOpenLiftBtn));
}

// Steps until the condition holds; returns the real time of that frame (or -1 when it never
// did within the limit).
template <class Pred>
double until(PlayerHouse& h, Pred pred, int limit = 100) {
  for (int i = 0; i < limit; ++i) {
    h.step();
    if (pred()) return h.world.time().real_time;
  }
  return -1;
}

// The cabin leaves once the doors' current state has played, travels 2.1 s and opens the
// doors of the floor it reached; the next run goes back down.
TEST(Lift, RunWaitsForTheDoorsThenTravelsAndOpensTheOtherFloor) {
  LiftHouse h;
  h.step();
  h.gc->OpenLift();
  h.step();
  h.gc->closeLiftBtn->set_active(true);
  h.gc->CloseLift();
  EXPECT_EQ(h.lower_anim.current_state_name(), "CloseLift");
  EXPECT_FALSE(h.lower_door.opened);
  EXPECT_FALSE(h.shown(h.gc->closeLiftBtn));
  // Taken after CloseLift, so this is the length of the closing state, the one the cabin has to
  // wait for.
  const double doors = h.lower_anim.current_state_length(0);
  // With a very short state the time bounds below would be met by a cabin that did not wait at
  // all.
  ASSERT_GT(doors, 0.3);
  const double pressed = h.world.time().real_time;
  const double left = until(h, [&] { return h.cabin.current_state_name() == "LiftCabinUp"; });
  EXPECT_GE(left, pressed + doors - 1e-6);
  // Departure can only be seen on a frame, so it may come up to one frame after the doors finish;
  // the small extra allows for rounding.
  EXPECT_LE(left, pressed + doors + kFrame + 1e-6);
  const double arrived = until(h, [&] { return h.gc->liftUp; });
  // 2.1 s is no whole number of frames: 16 make 2.0 s and 17 make 2.125 s, hence a frame of
  // tolerance on both sides.
  EXPECT_GE(arrived, left + 2.1 - kFrame - 1e-6);
  EXPECT_LE(arrived, left + 2.1 + kFrame + 1e-6);
  EXPECT_EQ(h.upper_anim.current_state_name(), "OpenLift");
  EXPECT_FALSE(h.upper_door.opened) << "the run leaves the flags to the doors' volumes";

  // Upstairs: the close button still closes the lower doors, runs the cabin down and opens
  // the lower doors.
  h.gc->CloseLift();
  // The helper returns -1 when the state never comes, so any positive time means that it was
  // reached.
  EXPECT_GT(until(h, [&] { return h.cabin.current_state_name() == "LiftCabinDown"; }), 0);
  EXPECT_GT(until(h, [&] { return !h.gc->liftUp; }), 0);
  EXPECT_EQ(h.lower_anim.current_state_name(), "OpenLift");
}

TEST(Lift, CloseWithoutDoorsChosenStillRuns) {
  LiftHouse h;
  h.gc->liftDoors = nullptr;
  h.step();
  h.gc->CloseLift();
  // 2.5 s cover the 2.1 s of travel, with no doors to wait for first.
  h.step(20);
  EXPECT_TRUE(h.gc->liftUp);
}

}  // namespace
}  // namespace hb::test

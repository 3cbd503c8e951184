// The line-of-sight probe: what the 3-unit ray shows and hides, what the 8-unit rays offer and
// keep visible, Door_opened blocking the doors, the gate and the peek point, the lift buttons,
// and automatic doors opened (or offered the pick lock) by looking at them.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

constexpr float kNear = 1.5f;  // within the 3-unit probe
constexpr float kFar = 5.0f;   // only the 8-unit probes reach

// The drop, eat and open-door buttons are switched on first, so finding them off proves that the
// probe hid them. The label is the price, a line holding one space, then a space and the object's
// name.
TEST(Probe, ValuableInReachOffersPickAndPrice) {
  PlayerHouse h;
  Object& ring = h.ahead("Ring", kNear, 18);
  auto& body = ring.add_component<RigidBody>();
  ring.add_component<CollectableScript>().priceReward = 120;
  for (auto* b : {h.gc->drop_button.get(), h.gc->Eat_Button.get()}) b->object().set_active(true);
  h.gc->openDoorBtn->set_active(true);
  h.step();
  EXPECT_TRUE(h.shown(h.gc->Pick_button));
  EXPECT_FALSE(h.shown(h.gc->drop_button));
  EXPECT_FALSE(h.shown(h.gc->Eat_Button));
  EXPECT_FALSE(h.shown(h.gc->openDoorBtn));
  EXPECT_TRUE(h.price->object().active_self());
  EXPECT_EQ(h.price->text, "120\n \n Ring");
  EXPECT_EQ(h.gc->Object_toPick.get(), &ring);
  EXPECT_EQ(h.gc->rb_objecttoPick.get(), &body);
}

// Everything the near probe hides, and what it leaves alone so that buttons offered from
// further away stay up while the player stands close to something.
TEST(Probe, NearOtherObjectHidesOnlyTheProbeButtons) {
  PlayerHouse h;
  // A plain box on layer 0, with neither a door nor a collectable, stands for any other object.
  Object& wall = h.ahead("Wall", kNear);
  (void)wall;
  // Both lists are switched on before the frame. A button that was already off would pass the
  // hidden check without the probe touching it.
  const std::vector<Ref<Object>> hidden = {h.gc->openDoorBtn, h.gc->openLiftBtn, h.gc->closeLiftBtn,
                                          h.gc->upperOpenLiftBtn, &h.gc->Pick_button->object(),
                                          &h.price->object()};
  const std::vector<Ref<Object>> kept = {&h.gc->open_button->object(), &h.gc->open_mainGateButton->object(),
                                        &h.gc->Peek_nutton->object(), &h.gc->drop_button->object(),
                                        &h.gc->Eat_Button->object(), &h.gc->Pick_Key->object()};
  for (const auto& o : hidden) o->set_active(true);
  for (const auto& o : kept) o->set_active(true);
  h.step();
  for (const auto& o : hidden) EXPECT_FALSE(o->active_self()) << o->name();
  for (const auto& o : kept) EXPECT_TRUE(o->active_self()) << o->name();
}

// Nothing is placed ahead, and the level view passes above the floor. The eat button goes through
// three states: kept with both flags false, hidden with Pick_toEat alone, and kept again once
// Picked_Up is also set.
TEST(Probe, NothingInReachHidesTheProbeButtonsAndTheEatButtonAfterEating) {
  PlayerHouse h;
  h.gc->Pick_button->object().set_active(true);
  h.gc->Eat_Button->object().set_active(true);
  h.step();
  EXPECT_FALSE(h.shown(h.gc->Pick_button));
  EXPECT_TRUE(h.shown(h.gc->Eat_Button)) << "only hidden while the eat cool-down runs";
  // The flag stays set for the rest of the test, so the last step shows that carrying something
  // outweighs it.
  h.gc->Pick_toEat = true;
  h.step();
  EXPECT_FALSE(h.shown(h.gc->Eat_Button));
  h.gc->Eat_Button->object().set_active(true);
  h.gc->Picked_Up = true;  // something carried keeps it
  h.step();
  EXPECT_TRUE(h.shown(h.gc->Eat_Button));
}

// Layer 10 marks the hinged door here. The same door stays in view for both halves, so only
// Door_opened differs between them.
TEST(Probe, HingedDoorFurtherAwayOffersTheOpenButtonUnlessADoorIsOpen) {
  PlayerHouse h;
  Object& door = h.ahead("Door", kFar, 10);
  h.step();
  EXPECT_TRUE(h.shown(h.gc->open_button));
  EXPECT_EQ(h.gc->Door_toOpenClose.get(), &door);

  // The first half left the button up and the target set. Clearing both means that anything found
  // afterwards would be a new offer.
  h.gc->open_button->object().set_active(false);
  h.gc->Door_toOpenClose = nullptr;
  h.gc->Door_opened = true;
  h.step();
  EXPECT_FALSE(h.shown(h.gc->open_button));
  EXPECT_FALSE(h.gc->Door_toOpenClose);
}

// The cupboard is as far away as the hinged door of the test above but on layer 0, so the layer
// alone decides that the button goes.
TEST(Probe, OtherObjectFurtherAwayHidesTheOpenButton) {
  PlayerHouse h;
  h.ahead("Cupboard", kFar);
  h.gc->open_button->object().set_active(true);
  h.step();
  EXPECT_FALSE(h.shown(h.gc->open_button));
}

TEST(Probe, OpenButtonOfferedFromAfarStaysWhenThePlayerComesClose) {
  PlayerHouse h;
  Object& door = h.ahead("Door", kFar, 10);
  h.step();
  ASSERT_TRUE(h.shown(h.gc->open_button));
  // Moves the near face from 5 to 1.5, a shift of -3.5, so the door is now within the 3-unit probe
  // as well.
  door.transform().translate({0, 0, kNear - kFar});
  h.step();
  EXPECT_TRUE(h.shown(h.gc->open_button));
}

TEST(Probe, MainGateIsOfferedOnlyWhenFreeAfterThePeekAndAllowed) {
  struct Case {
    bool door_opened, need_peek, allowed, offered;
  };
  // The first row meets every condition, and each other row breaks exactly one of them.
  const Case cases[] = {
      {false, false, true, true},  {true, false, true, false}, {false, true, true, false},
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    PlayerHouse h;
    Object& gate = h.ahead("Gate", kFar, 11);
    h.gc->Door_opened = c.door_opened;
    h.gc->NeedtoPeek_first = c.need_peek;
    h.gc->PlayertoOpen_mainDoor = c.allowed;
    h.step();
    // The label prints the three flags as digits, so the row that gets the offer reads 001.
    const std::string label = std::to_string(c.door_opened) + std::to_string(c.need_peek) + std::to_string(c.allowed);
    EXPECT_EQ(h.shown(h.gc->open_mainGateButton), c.offered) << label;
    EXPECT_EQ(h.gc->Door_toOpenClose.get() == &gate, c.offered) << label;
    // Offering the gate blocks every other door until the gate has been used.
    EXPECT_EQ(h.gc->Door_opened, c.door_opened || c.offered) << label;
  }
}

// The gate's offer holds the other doors only while the gate is what the player looks at:
// once he looks elsewhere the offer is withdrawn, and the hinged door he looks at instead is
// offered in the same frame.
TEST(Probe, GateOfferIsWithdrawnOnceTheGateLeavesTheView) {
  struct Case {
    const char* looked_at;
    float distance;
    int layer;
  };
  // A distance of 0 means that nothing replaces the gate. The wall is met by the near probe, and
  // the cupboard and the door only by the far ones. Only the door, on layer 10, should bring up an
  // offer of its own.
  const Case cases[] = {{"nothing", 0, 0}, {"Wall", kNear, 0}, {"Cupboard", kFar, 0}, {"Door", kFar, 10}};
  for (const Case& c : cases) {
    PlayerHouse h;
    Object& gate = h.ahead("Gate", kFar, 11);
    h.gc->PlayertoOpen_mainDoor = true;
    h.step();
    ASSERT_TRUE(h.shown(h.gc->open_mainGateButton)) << c.looked_at;
    // The gate has to leave first, because a replacement at kFar would take up the very same
    // place.
    PlayerHouse::aside(gate);
    Object* other = c.distance > 0 ? &h.ahead(c.looked_at, c.distance, c.layer) : nullptr;
    h.step();
    EXPECT_FALSE(h.gc->Door_opened) << c.looked_at;
    EXPECT_FALSE(h.shown(h.gc->open_mainGateButton)) << c.looked_at << ": a button for a gate out of view";
    EXPECT_EQ(h.shown(h.gc->open_button), c.layer == 10) << c.looked_at;
    if (c.layer == 10) {
      EXPECT_EQ(h.gc->Door_toOpenClose.get(), other) << c.looked_at;
    }
    // Looking back offers the gate again.
    if (other) PlayerHouse::aside(*other);
    // This is the centre that ahead() first gave the gate, 5.5 from the camera, so its near face
    // is at 5 again. The replacement was moved away beforehand, or it would cover the gate.
    gate.transform().set_position(h.camera->transform().position() + glm::vec3(0, 0, kFar + 0.5f));
    h.step();
    EXPECT_TRUE(h.shown(h.gc->open_mainGateButton)) << c.looked_at;
    EXPECT_EQ(h.gc->Door_toOpenClose.get(), &gate) << c.looked_at;
  }
}

// Door_opened is true here because of the gate's own offer. The later frames check that this hold
// neither blocks nor withdraws the offer while the gate is still in view.
TEST(Probe, GateOfferStaysWhileThePlayerWalksUpToTheGate) {
  PlayerHouse h;
  Object& gate = h.ahead("Gate", kFar, 11);
  h.gc->PlayertoOpen_mainDoor = true;
  h.step();
  ASSERT_TRUE(h.shown(h.gc->open_mainGateButton));
  gate.transform().translate({0, 0, kNear - kFar});
  // Several frames are run, because an offer that was dropped and made again on alternate frames
  // could pass a single check.
  h.step(3);
  EXPECT_TRUE(h.shown(h.gc->open_mainGateButton));
  EXPECT_TRUE(h.gc->Door_opened);
  EXPECT_EQ(h.gc->Door_toOpenClose.get(), &gate);
}

// An opened hinged door or a gate being opened still holds the others wherever the player
// looks: only the gate's mere offer follows the view.
TEST(Probe, OpenedDoorsStillHoldTheOthersWhenThePlayerLooksAway) {
  for (const bool gate : {false, true}) {
    PlayerHouse h;
    Object& seen = h.ahead(gate ? "Gate" : "Hinged", kFar, gate ? 11 : 10);
    // Set for both kinds of door, although only the gate needs the permission.
    h.gc->PlayertoOpen_mainDoor = true;
    h.step();
    // The click is what turns the gate's offer into an opening. Without it, looking away would
    // withdraw the offer, as in the test of the gate leaving the view.
    if (gate) {
      h.gc->OnclickOpenDoor_Main();
    } else {
      h.gc->OnclickOpenDoor();
    }
    ASSERT_TRUE(h.gc->Door_opened) << gate;
    PlayerHouse::aside(seen);
    h.ahead("Door", kFar, 10);
    // One frame is enough for the probe and stays well ahead of the end of the gate's sequence,
    // which clears Door_opened by itself.
    h.step();
    EXPECT_TRUE(h.gc->Door_opened) << gate;
    EXPECT_FALSE(h.shown(h.gc->open_button)) << gate;
  }
}

TEST(Probe, PeekPointIsTargetedWhileNoDoorIsOpenAndOfferedOnlyBeforeThePeek) {
  struct Case {
    bool door_opened, need_peek, targeted, offered;
  };
  // The middle row separates the two results: once the peek is no longer needed, the point is
  // still taken as the target but its button stays hidden. An open door, in the last row, prevents
  // both.
  const Case cases[] = {
      {false, true, true, true}, {false, false, true, false}, {true, true, false, false}};
  for (const Case& c : cases) {
    PlayerHouse h;
    Object& peek = h.ahead("PeekPoint", kFar, 13);
    h.gc->Door_opened = c.door_opened;
    h.gc->NeedtoPeek_first = c.need_peek;
    h.step();
    EXPECT_EQ(h.gc->Door_toOpenClose.get() == &peek, c.targeted) << c.door_opened << c.need_peek;
    EXPECT_EQ(h.shown(h.gc->Peek_nutton), c.offered) << c.door_opened << c.need_peek;
  }
}

// ---------------------------------------------------------------- lift buttons

struct LiftProbe : PlayerHouse {
  Object& lower = world.create_object("LowerDoors");
  Door& lower_door = lower.add_component<Door>();
  Object& upper = world.create_object("UpperDoors");
  Door& upper_door = upper.add_component<Door>();
  LiftProbe() { gc->UpperLiftDoors = &upper; }
};

// The probe goes by the object's name here, since the box is on the default layer. The doors are
// recorded in liftDoors whether open or shut, and only the button depends on their state.
TEST(Probe, LiftCallButtonOffersOpeningWhileTheLowerDoorsAreShut) {
  for (const bool opened : {false, true}) {
    LiftProbe h;
    h.lower_door.opened = opened;
    h.ahead("liftButton", kNear, 0, &h.lower);
    h.step();
    EXPECT_EQ(h.gc->liftDoors.get(), &h.lower);
    EXPECT_EQ(h.shown(h.gc->openLiftBtn), !opened);
  }
}

// The button's parent is a panel without a Door, which sits on the object above it. The search for
// the Door goes on upwards, yet liftDoors still receives the direct parent.
TEST(Probe, LiftCallButtonFindsTheDoorOnAnAncestor) {
  LiftProbe h;
  Object& panel = h.world.create_object("Panel", &h.lower);
  h.ahead("liftButton", kNear, 0, &panel);
  h.step();
  EXPECT_EQ(h.gc->liftDoors.get(), &panel);
  EXPECT_TRUE(h.shown(h.gc->openLiftBtn));
}

TEST(Probe, CabinButtonOffersClosingAndUpperButtonOpeningWhileShut) {
  LiftProbe h;
  Object& inner = h.ahead("lift inner button", kNear);
  h.step();
  EXPECT_TRUE(h.shown(h.gc->closeLiftBtn));
  // Both buttons would stand at the same spot in front of the camera, so the first is moved away
  // before the second is created.
  PlayerHouse::aside(inner);
  Object& upper_button = h.ahead("upperLiftButton", kNear);
  h.step();
  EXPECT_TRUE(h.shown(h.gc->upperOpenLiftBtn));
  // Hidden by hand so that the last check shows the open upper doors bring no new offer.
  h.gc->upperOpenLiftBtn->set_active(false);
  h.upper_door.opened = true;
  h.step();
  EXPECT_FALSE(h.shown(h.gc->upperOpenLiftBtn));
  (void)upper_button;
}

// ---------------------------------------------------------------- automatic doors

struct AutomaticDoor {
  Object* frame;
  Object* leaf;
  Door* door;
  Animator* animator;
};

// Only the left leaf has a collider, on layer 19, so it is what the ray meets, while the Door and
// the Animator sit on its parent. The right leaf is an empty object. The animator starts disabled,
// which lets a test read an enabled one as a door that was set moving.
AutomaticDoor automatic_door(PlayerHouse& h, float distance) {
  Object& frame = h.world.create_object("AutoDoor");
  Object& leaf = h.ahead("LeftDoor", distance, 19, &frame);
  h.world.create_object("RightDoor", &frame);
  Door& door = frame.add_component<Door>();
  Animator& animator = frame.add_component<Animator>();
  animator.set_controller(h.controller("sliding_door_open"));
  animator.set_enabled(false);
  return {&frame, &leaf, &door, &animator};
}

TEST(Probe, LookingAtAClosedAutomaticDoorOpensIt) {
  PlayerHouse h;
  AudioSource& chime = h.source("DoorChime");
  // The clip lasts eight frames, so it is still playing when the test looks after one.
  chime.clip = PlayerHouse::clip("automatic_door", 1.0f);
  h.gc->door_opening_sound = &chime;
  h.gc->openDoorBtn->set_active(true);
  AutomaticDoor d = automatic_door(h, kNear);
  // A child with a particle effect acts as the door's highlight. It starts active, so its going
  // out is the probe's doing.
  Object& glow = h.world.create_object("Glow", d.frame);
  glow.add_component<ParticleEffect>();
  h.step();
  EXPECT_TRUE(d.door->opened);
  EXPECT_FALSE(glow.active_self()) << "the highlight goes out";
  EXPECT_TRUE(d.animator->enabled());
  EXPECT_EQ(h.gc->doorToOpen.get(), d.frame);
  EXPECT_FALSE(h.shown(h.gc->openDoorBtn));
  EXPECT_TRUE(chime.is_playing());
}

// A stored SFX value of 1 keeps the chime silent. The source and its clip are still assigned, so
// the silence comes from the setting, and the door must open all the same.
TEST(Probe, AutomaticDoorChimeHonoursTheSoundSetting) {
  PlayerHouse h;
  h.prefs.set_int("SFX", 1);
  AudioSource& chime = h.source("DoorChime");
  chime.clip = PlayerHouse::clip("automatic_door", 1.0f);
  h.gc->door_opening_sound = &chime;
  AutomaticDoor d = automatic_door(h, kNear);
  h.step();
  EXPECT_TRUE(d.door->opened);
  EXPECT_FALSE(chime.is_playing());
}

// At 5 units the leaf is within the 8-unit probes, so this shows that seeing the door from there
// does not open it.
TEST(Probe, AutomaticDoorFurtherThanReachStaysShut) {
  PlayerHouse h;
  AutomaticDoor d = automatic_door(h, kFar);
  h.step();
  EXPECT_FALSE(d.door->opened);
  EXPECT_FALSE(d.animator->enabled());
}

// Houses 3, 5, 10 and 12 offer the pick lock at a locked or open automatic door; others
// do nothing there.
TEST(Probe, LockedOrOpenAutomaticDoorOffersThePickLockInLockHouses) {
  struct Case {
    int house;
    bool locked, opened, offered;
  };
  // The lock houses are tried with a locked door, or with an open one in house 5. Houses 1, 15 and
  // 6 repeat both states and must get no offer.
  const Case cases[] = {{3, true, false, true},  {5, false, true, true},   {10, true, false, true},
                        {12, true, false, true}, {1, true, false, false},  {15, true, false, false},
                        {6, false, true, false}};
  for (const Case& c : cases) {
    PlayerHouse h(c.house);
    AutomaticDoor d = automatic_door(h, kNear);
    d.door->locked = c.locked;
    d.door->opened = c.opened;
    h.step();
    EXPECT_EQ(h.shown(h.gc->pick_lock), c.offered) << "house " << c.house;
    EXPECT_EQ(h.gc->locked_door.get() == d.frame, c.offered) << "house " << c.house;
    // The animator stays off in every row: a locked door must not open, and one already open must
    // not play its opening again.
    EXPECT_FALSE(d.animator->enabled()) << "house " << c.house;
    EXPECT_EQ(d.door->opened, c.opened);
  }
}

// The button is put up by hand and checked twice, first with nothing in view and then with a wall
// close by. House 3 hides it both times, and house 15 leaves it alone.
TEST(Probe, PickLockIsHiddenWhenLookingElsewhereOnlyInLockHouses) {
  for (const int house : {3, 15}) {
    PlayerHouse h(house);
    h.gc->pick_lock->set_active(true);
    h.step();
    EXPECT_EQ(h.shown(h.gc->pick_lock), house == 15) << "house " << house;
    h.ahead("Wall", kNear);
    // House 3 has just hidden the button, so it must be shown again before the second check can
    // mean anything.
    h.gc->pick_lock->set_active(true);
    h.step();
    EXPECT_EQ(h.shown(h.gc->pick_lock), house == 15) << "house " << house;
  }
}

// House 3 is a lock house, where a locked or open door would bring up the pick lock. In a house
// without that rule its absence would prove nothing about the missing Door.
TEST(Probe, LeafWithoutADoorIsIgnored) {
  PlayerHouse h(3);
  Object& frame = h.world.create_object("Frame");
  h.ahead("Leaf", kNear, 19, &frame);
  h.step();
  EXPECT_FALSE(h.gc->doorToOpen);
  EXPECT_FALSE(h.shown(h.gc->pick_lock));
}

}  // namespace
}  // namespace hb::test

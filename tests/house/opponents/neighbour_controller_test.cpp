// The neighbour's legs: his patrol and lap counter, the phone call that holds him, running at
// a spotted player, the doors he opens and closes, the main door once per level, and what
// trips or strikes him and which floor he is on.
#include <gtest/gtest.h>

#include "tests/house/opponents/neighbour_fixture.h"

namespace hb::test::opponents {
namespace {

// ---------------------------------------------------------------- patrol

TEST(NeighbourPatrol, OneWaypointWrapsAndCountsALapEveryFrameHeStandsOnIt) {
  NeighbourHouse h;
  h.waypoint("W0", {0, 0, 0.5f});
  h.nc->Follow_path = true;
  h.step();
  EXPECT_EQ(h.nc->Count_Length, 1);
  EXPECT_EQ(h.nc->Loop_Counter, 2);
  h.step(4);
  EXPECT_EQ(h.nc->Count_Length, 1);
  EXPECT_EQ(h.nc->Loop_Counter, 6);
}

TEST(NeighbourPatrol, WalksTheWaypointsInOrderAtHisSpeedAndLapsBack) {
  NeighbourHouse h;
  h.waypoint("W0", {0, 0, 4});
  h.waypoint("W1", {4, 0, 4});
  h.waypoint("W2", {4, 0, 0});
  h.nc->Follow_path = true;
  h.nc->Speed = 2;
  h.step();
  EXPECT_EQ(h.nc->Count_Length, 3);
  EXPECT_EQ(h.nc->Loop_Counter, 1);
  // One frame of 0.125 s at 2 units per second, straight at W0.
  EXPECT_LT(glm::distance(h.his_position(), glm::vec3(0, 0, 0.25f)), 1e-5f);
  std::vector<int> targets;
  for (int i = 0; i < 200 && h.nc->Loop_Counter < 2; ++i) {
    const int t = static_cast<int>(h.nc->Neighbour_Path.size()) - h.nc->Count_Length;
    if (targets.empty() || targets.back() != t) targets.push_back(t);
    h.step();
  }
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(h.nc->Loop_Counter, 2);
  EXPECT_EQ(h.nc->Count_Length, 3);  // heading for W0 again
}

TEST(NeighbourPatrol, TurnsGraduallyTowardsTheWaypoint) {
  NeighbourHouse h;
  h.waypoint("W0", {20, 0, 0});  // a quarter turn to his right
  h.nc->Follow_path = true;
  h.step();
  const glm::vec3 f = h.his_facing();
  EXPECT_GT(f.x, 0.1f);  // he has begun to turn...
  EXPECT_GT(f.z, 0.9f);  // ...but not snapped round
  h.step(80);
  EXPECT_GT(h.his_facing().x, 0.99f);
}

TEST(NeighbourPatrol, APhoneCallHoldsHimUntilTheTalkRunsOutInRealTime) {
  NeighbourHouse h;
  h.waypoint("W0", {0, 0, 10});
  h.nc->Follow_path = true;
  h.nc->Using_phone = true;
  h.nc->time_forPhonetalk = 2;
  h.anim->istalking_onPhone = true;
  h.step(8);
  EXPECT_EQ(h.his_position(), glm::vec3(0));
  // The player peeks: the call goes on for two real seconds, even with the game paused.
  h.nc->start_sequence(h.nc->Done_withTalking());
  h.world.set_time_scale(0);
  h.run_for(1.875);
  EXPECT_TRUE(h.nc->Using_phone);
  h.step();
  EXPECT_FALSE(h.nc->Using_phone);
  EXPECT_TRUE(h.nc->Follow_path);
  EXPECT_TRUE(h.anim->isrunning);
  EXPECT_FALSE(h.anim->istalking_onPhone);
  h.world.set_time_scale(1);
  h.step();
  EXPECT_GT(h.his_position().z, 0.0f);
}

TEST(NeighbourPatrol, StandsStillWhenNeitherPatrollingNorRunningAtThePlayer) {
  NeighbourHouse h;
  h.waypoint("W0", {0, 0, 10});
  h.nc->Follow_path = false;
  h.step(8);
  EXPECT_EQ(h.his_position(), glm::vec3(0));
}

TEST(NeighbourPatrol, AnEmptyPathOrARemovedWaypointLeavesHimStanding) {
  NeighbourHouse empty;
  empty.nc->Follow_path = true;
  empty.step(4);
  EXPECT_EQ(empty.his_position(), glm::vec3(0));

  NeighbourHouse h;
  Object& w = h.waypoint("W0", {0, 0, 10});
  h.nc->Follow_path = true;
  h.step();
  h.world.destroy(w);
  h.step();  // gone at the end of this frame
  const glm::vec3 before = h.his_position();
  h.step(4);
  EXPECT_EQ(h.his_position(), before);
}

// ---------------------------------------------------------------- running at the player

TEST(NeighbourChase, RunsAtThePlayerAndKicksWithinOneUnit) {
  NeighbourHouse h;
  h.nc->Follow_path = false;
  h.nc->Walk_towardsPlayer = true;
  h.nc->Speed = 4;
  h.anim->isrunning = true;
  h.place_player({0, 0, 3});
  h.step();
  EXPECT_LT(glm::distance(h.his_position(), glm::vec3(0, 0, 0.5f)), 1e-5f);
  h.step(4);  // 2.5 units run: 0.5 left
  EXPECT_FALSE(h.nc->Walk_towardsPlayer);
  EXPECT_FALSE(h.anim->isrunning);
  EXPECT_EQ(h.playing(), "kick");
  const glm::vec3 stopped = h.his_position();
  h.step(2);
  EXPECT_EQ(h.his_position(), stopped);
}

TEST(NeighbourChase, APatrolStillUnderWayWinsOverRunningAtThePlayer) {
  NeighbourHouse h;
  h.waypoint("W0", {-10, 0, 0});
  h.nc->Follow_path = true;
  h.nc->Walk_towardsPlayer = true;
  h.place_player({10, 0, 0});
  h.step(2);
  EXPECT_LT(h.his_position().x, 0.0f);
}

// ---------------------------------------------------------------- doors

struct DoorHouse : NeighbourHouse {
  std::shared_ptr<const AnimatorController> open0 = controller("open0");
  std::shared_ptr<const AnimatorController> open3 = controller("open3");
  std::shared_ptr<const AnimatorController> close[4] = {controller("close0"), controller("close1"),
                                                         controller("close2"), controller("close3")};

  DoorHouse() {
    nc->Opendoors = true;
    nc->open_controller_0 = open0;
    nc->open_controllerdoor_3 = open3;
    nc->close_controller_0 = close[0];
    nc->close_controller_1 = close[1];
    nc->close_controller_2 = close[2];
    nc->close_controller_3 = close[3];
  }

  static std::shared_ptr<const AnimatorController> controller(const std::string& name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->layers.push_back(AnimatorLayer{"Base", {AnimatorState{"Swing", nullptr, 1, false}}, 0, {}});
    return c;
  }

  // A hinged door's volume on layer 10 with its animator, loaded off as the prefab has it.
  Animator& door(const std::string& name, glm::vec3 position) {
    Object& d = box(name, position, {1, 2, 0.2f}, 10);
    d.get_component<BoxCollider>()->is_trigger = true;
    auto& animator = d.add_component<Animator>();
    animator.set_enabled(false);
    return animator;
  }
};

TEST(NeighbourDoors, OpensAnInteriorDoorAheadOfHimAlongWorldForward) {
  DoorHouse h;
  Animator& door = h.door("Door", {0, 0, 3});
  h.step();
  EXPECT_TRUE(door.enabled());
  EXPECT_EQ(door.controller, h.open0);
  EXPECT_FALSE(h.nc->Dooris_closed);
  EXPECT_TRUE(h.closers->active_self());
  EXPECT_EQ(h.nc->Door_to_OpenClose.get(), &door.object());
}

TEST(NeighbourDoors, TheDoorNamedDoor3OpensTheOtherWay) {
  DoorHouse h;
  Animator& door = h.door("door_3", {0, 0, 3});
  h.step();
  EXPECT_EQ(door.controller, h.open3);
}

TEST(NeighbourDoors, LooksOnlyAlongWorldForwardAndOnlyFiveUnitsFar) {
  DoorHouse h;
  // He faces the door on his right, but the door ray follows the world's +Z axis.
  h.neighbour->transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  Animator& right = h.door("Right", {3, 0, 0});
  Animator& far = h.door("Far", {0, 0, 5.6f});
  h.step(2);
  EXPECT_FALSE(right.enabled());
  EXPECT_FALSE(far.enabled());
  EXPECT_TRUE(h.nc->Dooris_closed);
}

TEST(NeighbourDoors, DoorsStayShutWhileHeHasOneOpenOrDoesNotOpenDoors) {
  DoorHouse h;
  Animator& first = h.door("First", {0, 0, 3});
  h.step();
  ASSERT_FALSE(h.nc->Dooris_closed);
  h.world.destroy(first.object());
  Animator& second = h.door("Second", {0, 0, 3});
  h.step(2);
  EXPECT_FALSE(second.enabled());

  DoorHouse idle;
  idle.nc->Opendoors = false;
  Animator& untouched = idle.door("Door", {0, 0, 3});
  idle.step(2);
  EXPECT_FALSE(untouched.enabled());
}

TEST(NeighbourDoors, EachClosingVolumeShutsTheOpenedDoorWithItsOwnController) {
  const char* names[] = {"Door0", "Door01", "Door02", "Door03"};
  for (int i = 0; i < 4; ++i) {
    DoorHouse h;
    Animator& door = h.door("door_3", {0, 0, 3});  // opened with its own controller...
    h.step();
    door.set_enabled(false);
    door.object().transform().set_position({10, 0, 0});  // out of his door ray, behind him
    h.volume_on_him(names[i]);
    h.step();
    // ...and closed with the one the volume names, whichever door it was.
    EXPECT_EQ(door.controller, h.close[i]) << names[i];
    EXPECT_TRUE(door.enabled()) << names[i];
    EXPECT_TRUE(h.nc->Dooris_closed) << names[i];
    EXPECT_FALSE(h.closers->active_self()) << names[i];
  }
}

// He opens a door from five units off, before he reaches the closing volume on his side of
// it: that one leaves it open as he walks through it, the one across the doorway shuts it
// behind him.
TEST(NeighbourDoors, OnlyTheClosingVolumeAcrossTheDoorwayShutsHisDoor) {
  DoorHouse h;
  Animator& door = h.door("Door", {0, 0, 3});
  Object& group = h.world.create_object("Door", h.closers);
  Object* volumes[2] = {};
  const float at[2] = {5.0f, 1.0f};  // behind the door, and before it where he stands
  const char* sides[2] = {"Behind", "Before"};
  for (int i = 0; i < 2; ++i) {
    volumes[i] = &h.world.create_object("Door0", &h.world.create_object(sides[i], &group));
    volumes[i]->transform().set_position({0, 0, at[i]});
    auto& box = volumes[i]->add_component<BoxCollider>();
    box.is_trigger = true;
    box.size = glm::vec3(1.5f);
  }
  h.neighbour->transform().set_position({0, 0, -1.5f});
  h.step(2);
  ASSERT_FALSE(h.nc->Dooris_closed);
  // Out of his door ray, so that a door shut before him would stay shut.
  door.object().transform().set_position({10, 0, 0});
  // He steps on into the volume on his own side.
  h.neighbour->transform().set_position({0, 0, 1});
  h.step(2);
  EXPECT_FALSE(h.nc->Dooris_closed);
  EXPECT_EQ(door.controller, h.open0);
  EXPECT_TRUE(h.closers->active_self());

  h.neighbour->transform().set_position({0, 0, 5});
  h.step(2);
  EXPECT_TRUE(h.nc->Dooris_closed);
  EXPECT_EQ(door.controller, h.close[0]);
  EXPECT_FALSE(h.closers->active_self());
}

// The main gate as its prefab builds it: the animator on the gate, each wing (layer 11)
// under its own hinge, the wings meeting at x = 0, three units ahead of him.
Animator& build_gate(NeighbourHouse& h, Object* wings[2]) {
  Object& gate = h.world.create_object("MainGate");
  gate.transform().set_position({0, 0, 3});
  auto& swing = gate.add_component<Animator>();
  swing.set_enabled(false);
  for (int i = 0; i < 2; ++i) {
    Object& hinge = h.world.create_object(i == 0 ? "LeftDoor" : "RightDoor", &gate);
    hinge.transform().local_position = {i == 0 ? -1.0f : 1.0f, 0, 0};
    wings[i] = &h.box("Wing", {i == 0 ? -0.5f : 0.5f, 0, 3}, {1.0f, 2.5f, 0.1f}, 11, &hinge);
  }
  return swing;
}

TEST(NeighbourDoors, TheMainDoorOpensOnceAndArmsTheExitOfHouse1) {
  NeighbourHouse h(1);
  h.nc->Opendoors = true;
  h.search->set_enabled(false);  // keep his search requests visible
  h.neighbour->transform().set_position({-0.5f, 0, 0});
  Object* wings[2];
  Animator& swing = build_gate(h, wings);
  h.step();
  EXPECT_TRUE(swing.enabled());
  EXPECT_TRUE(h.search->ShouldSearchfor_palyer);
  EXPECT_TRUE(h.cleared->Now);
  EXPECT_TRUE(h.exit->active_self());
  EXPECT_FALSE(h.peek_marker->active_self());
  EXPECT_EQ(wings[0]->layer(), 0);
  EXPECT_EQ(wings[1]->layer(), 0);  // the wing he did not look at too
  EXPECT_FALSE(h.doors->is_sounding());  // the door sound waits a frame
  h.step();
  EXPECT_TRUE(h.doors->is_sounding());
  // Walking on past the other wing, once the door's 1.5 s are over, finds no main door.
  h.search->ShouldSearchfor_palyer = false;
  h.cleared->Now = false;
  h.neighbour->transform().set_position({0.5f, 0, 0});
  h.run_for(2);
  EXPECT_TRUE(h.nc->Dooris_closed);
  EXPECT_FALSE(h.search->ShouldSearchfor_palyer);
  EXPECT_FALSE(h.cleared->Now);
}

TEST(NeighbourDoors, TheMainDoorRequestsASearchAndLeavesOtherHousesExitsAlone) {
  NeighbourHouse h(2);
  h.nc->Opendoors = true;
  h.search->set_enabled(false);  // keep the request visible
  Object& gate = h.world.create_object("Gate");
  gate.add_component<Animator>().set_enabled(false);
  h.box("Leaf", {0, 0, 3}, {2, 2.5f, 0.1f}, 11, &gate);
  h.step();
  EXPECT_TRUE(h.search->ShouldSearchfor_palyer);
  EXPECT_FALSE(h.cleared->Now);
  EXPECT_FALSE(h.exit->active_self());
  EXPECT_TRUE(gate.get_component<Animator>()->enabled());
}

TEST(NeighbourDoors, AnOpenInteriorDoorKeepsTheMainDoorShut) {
  NeighbourHouse h(1);
  h.nc->Opendoors = true;
  h.nc->Dooris_closed = false;
  Object& gate = h.world.create_object("Gate");
  gate.add_component<Animator>().set_enabled(false);
  Object& leaf = h.box("Leaf", {0, 0, 3}, {2, 2.5f, 0.1f}, 11, &gate);
  h.step(2);
  EXPECT_FALSE(gate.get_component<Animator>()->enabled());
  EXPECT_EQ(leaf.layer(), 11);
  EXPECT_FALSE(h.cleared->Now);
}

// ---------------------------------------------------------------- what trips or strikes him

TEST(NeighbourTriggers, FloorVolumesSetHisFloorByName) {
  struct Case {
    const char* name;
    int floor;
  };
  const Case cases[] = {{"Floor_1", 1}, {"Floor_2", 2}, {"Floor_3", 3}, {"Floor_4", 4}, {"Floor_5", 2}, {"Attic", 2}};
  for (const Case& c : cases) {
    NeighbourHouse h;
    h.nc->Neighbour_On_Floor = 2;
    h.volume_on_him(c.name, "Floor_Number");
    h.step();
    EXPECT_EQ(h.nc->Neighbour_On_Floor, c.floor) << c.name;
  }
  NeighbourHouse untagged;
  untagged.volume_on_him("Floor_3");
  untagged.step();
  EXPECT_EQ(untagged.nc->Neighbour_On_Floor, 0);
}

TEST(NeighbourTriggers, BananaAndOilVolumesTripHim) {
  for (const char* tag : {"Banana", "Oil"}) {
    NeighbourHouse h;
    h.volume_on_him("Peel", tag);
    h.step();
    EXPECT_TRUE(h.nc->isSlipped) << tag;
  }
}

// A loose object dropped on him (a solid body meeting his solid capsule).
Object& drop_on(NeighbourHouse& h, const std::string& tag, int layer) {
  Object& o = h.world.create_object("Thrown");
  o.set_tag(tag);
  o.set_layer(layer);
  o.transform().set_position(h.his_position() + glm::vec3(0, 1.3f, 0));
  o.add_component<BoxCollider>().size = glm::vec3(0.3f);
  o.add_component<RigidBody>().velocity = {0, -4, 0};
  return o;
}

TEST(NeighbourTriggers, OnContactOnlyABananaTripsHim) {
  NeighbourHouse banana;
  drop_on(banana, "Banana", 0);
  banana.step(4);
  EXPECT_TRUE(banana.nc->isSlipped);

  NeighbourHouse oil;
  drop_on(oil, "Oil", 0);
  oil.step(4);
  EXPECT_FALSE(oil.nc->isSlipped);
}

TEST(NeighbourTriggers, InHouse4AThrownObjectKnocksHimOutOfHisPatrolUnlessHeSpottedThePlayer) {
  struct Case {
    int house;
    bool spotted;
    bool contact;
    bool knocked;
  };
  const Case cases[] = {{4, false, true, true}, {4, false, false, true}, {4, true, true, false},
                        {4, true, false, false}, {2, false, true, false}, {2, false, false, false}};
  for (const Case& c : cases) {
    NeighbourHouse h(c.house);
    h.nc->Follow_path = true;
    h.anim->isrunning = true;
    h.search->Spotted = c.spotted;
    if (c.contact) {
      drop_on(h, "Untagged", 9);
    } else {
      h.volume_on_him("Cushion", "Untagged", 9);
    }
    h.step(4);
    EXPECT_EQ(h.nc->Neighbour_Hitted, c.knocked) << c.house << c.spotted << c.contact;
    EXPECT_EQ(h.nc->Follow_path, !c.knocked);
    EXPECT_EQ(h.anim->isrunning, !c.knocked);
  }
}

}  // namespace
}  // namespace hb::test::opponents

// Trigger enter and leave and contact enter: both sides, every component, once per start of
// an overlap, after the step; what leaving the world does; handlers that destroy things.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace hb::test {
namespace {

using Events = std::vector<std::string>;

struct TriggerScene : PhysicsWorld {
  Object& volume = box("Volume", {0, 0, 0}, glm::vec3(2), 0, true);
  Object& visitor = sphere("Visitor", {0, 0, -5}, 0.25f);
  EventLog& volume_log = volume.add_component<EventLog>();
  EventLog& visitor_log = visitor.add_component<EventLog>();

  // The visitor is established outside first: something born inside a still trigger is
  // no news (see StillCollidersThatNeverMovedStayQuiet).
  TriggerScene() { steps(1); }

  void place(float z) {
    visitor.transform().local_position.z = z;
    steps(1);
  }
};

TEST(TriggerEvents, EnterOnceOnBothSidesThenLeave) {
  TriggerScene s;
  s.steps(3);
  EXPECT_TRUE(s.volume_log.events.empty());
  s.place(-0.5f);
  EXPECT_EQ(s.volume_log.events, Events{"enter Visitor"});
  EXPECT_EQ(s.visitor_log.events, Events{"enter Volume"});
  for (float z : {-0.3f, 0.0f, 0.4f}) s.place(z);  // still inside
  s.steps(5);
  EXPECT_EQ(s.volume_log.events, Events{"enter Visitor"});
  s.place(5);
  EXPECT_EQ(s.volume_log.events, (Events{"enter Visitor", "exit Visitor"}));
  EXPECT_EQ(s.visitor_log.events, (Events{"enter Volume", "exit Volume"}));
  s.place(0);  // a second visit is a second enter
  EXPECT_EQ(s.visitor_log.events, (Events{"enter Volume", "exit Volume", "enter Volume"}));
}

TEST(TriggerEvents, OverlappingVolumesAreTrackedPairByPair) {
  PhysicsWorld w;
  Object& a = w.box("A", {0, 0, 0}, {2, 2, 2}, 0, true);  // z -1..1
  Object& b = w.box("B", {0, 0, 1.5f}, {2, 2, 2}, 0, true);  // z 0.5..2.5
  Object& visitor = w.sphere("Visitor", {0, 0, -5}, 0.2f);
  auto& log = visitor.add_component<EventLog>();
  auto& a_log = a.add_component<EventLog>();
  auto& b_log = b.add_component<EventLog>();
  w.steps(1);
  auto place = [&](float z) {
    visitor.transform().local_position.z = z;
    w.steps(1);
  };
  place(0.75f);  // in both at once
  place(1.5f);   // left A, still in B
  place(1.6f);
  place(9.0f);   // left B
  EXPECT_EQ(a_log.events, (Events{"enter Visitor", "exit Visitor"}));
  EXPECT_EQ(b_log.events, (Events{"enter Visitor", "exit Visitor"}));
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(std::count(log.events.begin(), log.events.begin() + 2, "enter A"), 1);
  EXPECT_EQ(std::count(log.events.begin(), log.events.begin() + 2, "enter B"), 1);
  EXPECT_EQ(log.events[2], "exit A");
  EXPECT_EQ(log.events[3], "exit B");
}

TEST(TriggerEvents, ReachDisabledComponentsAndEveryComponentOnTheObject) {
  TriggerScene s;
  auto& second = s.volume.add_component<EventLog>();
  s.volume_log.set_enabled(false);
  s.place(0);
  EXPECT_EQ(s.volume_log.events, Events{"enter Visitor"});
  EXPECT_EQ(second.events, Events{"enter Visitor"});
}

TEST(TriggerEvents, ArriveAfterTheStepBeforeUpdates) {
  // A component that records, at its update, what the same frame's step delivered.
  struct Watcher : EventLog {
    std::size_t seen_at_update = 0;
    void update() override { seen_at_update = events.size(); }
  };
  TriggerScene s;
  auto& watcher = s.volume.add_component<Watcher>();
  s.steps(1);
  s.visitor.transform().local_position.z = 0;
  s.steps(1);
  EXPECT_EQ(watcher.seen_at_update, 1u);
}

TEST(TriggerEvents, NoStepNoEventWhilePaused) {
  TriggerScene s;
  s.world.set_time_scale(0);
  s.place(0);
  s.steps(5);
  EXPECT_TRUE(s.volume_log.events.empty());
  s.world.set_time_scale(1);
  s.steps(1);
  EXPECT_EQ(s.volume_log.events, Events{"enter Visitor"});
}

TEST(TriggerEvents, DeactivatedSideLeavesTheSurvivorGetsTheExit) {
  TriggerScene s;
  s.place(0);
  s.visitor.set_active(false);
  s.steps(1);
  EXPECT_EQ(s.volume_log.events, (Events{"enter Visitor", "exit Visitor"}));
  EXPECT_EQ(s.visitor_log.events, Events{"enter Volume"});  // it is out of the world
  s.visitor.set_active(true);
  s.steps(1);
  EXPECT_EQ(s.volume_log.events, (Events{"enter Visitor", "exit Visitor", "enter Visitor"}));
  // The same when the trigger itself is switched off.
  s.volume.get_component<BoxCollider>()->set_enabled(false);
  s.steps(1);
  EXPECT_EQ(s.visitor_log.events, (Events{"enter Volume", "enter Volume", "exit Volume"}));
}

TEST(TriggerEvents, DestroyedSideEndsSilently) {
  TriggerScene s;
  s.place(0);
  s.world.destroy(s.visitor);
  s.steps(3);
  EXPECT_EQ(s.volume_log.events, Events{"enter Visitor"});
}

TEST(TriggerEvents, HandlerMayDestroyOrDeactivateEitherSide) {
  // The overlay switch deactivates its own volume; a vehicle trigger may destroy the other.
  struct Switch : Component {
    Object* to_destroy = nullptr;
    int entered = 0;
    void on_trigger_enter(Collider& other) override {
      ++entered;
      if (to_destroy) world().destroy(*to_destroy);
      object().set_active(false);
      (void)other;
    }
  };
  TriggerScene s;
  auto& sw = s.volume.add_component<Switch>();
  sw.to_destroy = &s.visitor;
  s.place(0);
  s.steps(3);
  EXPECT_EQ(sw.entered, 1);
  EXPECT_FALSE(s.volume.active_self());
  EXPECT_EQ(s.world.find_object("Visitor"), nullptr);
}

TEST(TriggerEvents, StillCollidersThatNeverMovedStayQuiet) {
  // A floor trigger laid into the floor is no event; something moving through it is.
  PhysicsWorld w;
  Object& trigger = w.box("FloorTrigger", {0, 0, 0}, {4, 1, 4}, 0, true);
  auto& log = trigger.add_component<EventLog>();
  w.floor();
  w.steps(5);
  EXPECT_TRUE(log.events.empty());
  RigidBody& ball = w.body("Ball", {0, 3, 0}, glm::vec3(0.5f));
  (void)ball;
  w.steps(60);
  EXPECT_EQ(log.events, Events{"enter Ball"});
}

TEST(TriggerEvents, TriggerPairsBetweenTwoTriggersWhenOneMoves) {
  PhysicsWorld w;
  Object& turn = w.box("TurnPoint", {0, 0, 0}, glm::vec3(1), 0, true);
  Object& dog = w.sphere("Dog", {0, 0, 4}, 0.3f, true);
  auto& log = turn.add_component<EventLog>();
  w.steps(1);
  dog.transform().local_position.z = 0.2f;
  w.steps(1);
  EXPECT_EQ(log.events, Events{"enter Dog"});
}

TEST(TriggerEvents, CharacterMoverWalkingInIsReportedAsTheOtherCollider) {
  PhysicsWorld w;
  w.floor();
  Object& closer = w.box("Door0", {0, 1, 3}, {2, 2, 1}, 0, true);
  auto& log = closer.add_component<EventLog>();
  CharacterMover& player = w.player({0, 0, 0});
  auto& player_log = player.object().add_component<EventLog>();
  w.walk(player, {0, 0, 2}, 120);
  EXPECT_EQ(log.events, (Events{"enter Player", "exit Player"}));
  EXPECT_EQ(player_log.events, (Events{"enter Door0", "exit Door0"}));
  EXPECT_GT(player.transform().position().z, 4.5f);  // a trigger never blocks
}

TEST(ContactEvents, FallingBodyTouchesTheFloorOnceWithNormalsFacingEachSide) {
  PhysicsWorld w;
  Object& floor = w.floor();
  auto& floor_log = floor.add_component<EventLog>();
  RigidBody& crate = w.body("Crate", {0, 2, 0});
  auto& crate_log = crate.object().add_component<EventLog>();
  w.steps(150);  // falls, lands, rests
  EXPECT_EQ(floor_log.events, Events{"contact Crate"});
  EXPECT_EQ(crate_log.events, Events{"contact Floor"});
  ASSERT_EQ(crate_log.contacts.size(), 1u);
  EXPECT_GT(crate_log.contacts[0].normal.y, 0.9f);   // the floor pushes the crate up
  EXPECT_LT(floor_log.contacts[0].normal.y, -0.9f);  // and the crate pushes the floor down
  EXPECT_NEAR(crate_log.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_EQ(crate_log.contacts[0].other, floor.get_component<Collider>());
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST(ContactEvents, TwoBodiesMeetingBothHearOfIt) {
  PhysicsWorld w;
  RigidBody& left = w.body("Left", {-3, 0, 0});
  RigidBody& right = w.body("Right", {3, 0, 0});
  left.use_gravity = right.use_gravity = false;
  left.velocity = {4, 0, 0};
  right.velocity = {-4, 0, 0};
  auto& left_log = left.object().add_component<EventLog>();
  auto& right_log = right.object().add_component<EventLog>();
  w.steps(50);
  EXPECT_EQ(left_log.events, Events{"contact Right"});
  EXPECT_EQ(right_log.events, Events{"contact Left"});
  ASSERT_EQ(left_log.contacts.size(), 1u);
  EXPECT_LT(left_log.contacts[0].normal.x, -0.9f);  // Right pushes Left back towards -x
  EXPECT_NEAR(left_log.contacts[0].point.x, 0.0f, 0.1f);
  EXPECT_LT(left.velocity.x, 4.0f);  // and the solver took effect
}

TEST(ContactEvents, StaticAndTransformMovedSolidsGiveNoContacts) {
  // Only a simulated body makes contact events, as a wall and a moved door leaf touching
  // are no news to anyone.
  PhysicsWorld w;
  Object& wall = w.box("Wall", {0, 0, 0}, glm::vec3(1));
  Object& leaf = w.box("Leaf", {0, 0, 3}, glm::vec3(1));
  auto& log = wall.add_component<EventLog>();
  w.steps(1);
  leaf.transform().local_position.z = 0.8f;
  w.steps(3);
  EXPECT_TRUE(log.events.empty());
}

TEST(ContactEvents, BodyHittingATransformMovedColliderIsReported) {
  // The neighbour (moved by his transform) walking into a banana lying on the floor.
  PhysicsWorld w;
  w.floor();
  RigidBody& banana = w.body("Banana", {0, 0.25f, 0}, glm::vec3(0.5f));
  Object& neighbour = w.box("Neighbour", {0, 1, -3}, {0.6f, 2, 0.6f});
  auto& log = neighbour.add_component<EventLog>();
  w.steps(30);
  for (int i = 0; i < 60; ++i) {
    neighbour.transform().local_position.z += 0.05f;
    w.steps(1);
  }
  // Each shove that starts a touch is one event; the first is the neighbour meeting it.
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events[0], "contact Banana");
  EXPECT_GT(banana.transform().position().z, 0.1f);  // and it was pushed along
}

// Turning reads a scale a few ulps off 1 back from the matrix; that is no resize, and a turning
// volume or body must keep its pairs: a dog's sight box sweeping over a still player, or a
// turning owner standing in a room's volume, is one visit, not one per step.
TEST(TriggerEvents, TurningOnTheSpotKeepsThePairs) {
  struct Case {
    const char* what;
    bool turn_the_volume;  // else a kinematic body turns inside a still volume
  };
  for (const Case c : {Case{"a turning volume over a still visitor", true},
                       Case{"a turning body in a still volume", false}}) {
    PhysicsWorld w;
    Object& volume = w.box("Volume", {0, 0, 0}, {3, 2, 3}, 0, true);
    Object& visitor = w.box("Visitor", {0, 0, -6}, {0.5f, 1.8f, 0.5f});
    RigidBody& body = visitor.add_component<RigidBody>();
    body.is_kinematic = true;
    auto& log = volume.add_component<EventLog>();
    w.steps(2);
    visitor.transform().local_position = {0.2f, 0, 0.3f};
    w.steps(1);
    ASSERT_EQ(log.events, Events{"enter Visitor"}) << c.what;
    Object& turning = c.turn_the_volume ? volume : visitor;
    for (int i = 1; i <= 120; ++i) {
      turning.transform().local_rotation = glm::angleAxis(glm::radians(7.3f * i), glm::vec3{0, 1, 0});
      w.steps(1);
    }
    EXPECT_EQ(log.events, Events{"enter Visitor"}) << c.what;
  }
}

}  // namespace
}  // namespace hb::test

// Small physics worlds built in code: a TestWorld with the physics service, helpers that
// place colliders, and a component that records every physics event it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/character_mover.h"
#include "platform/physics/physics.h"
#include "tests/platform/test_world.h"

namespace hb::test {

// Writes down every physics event, in order, as "enter B", "exit B", "contact B".
class EventLog : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Contact> contacts;

  void on_trigger_enter(Collider& other) override { events.push_back("enter " + other.object().name()); }
  void on_trigger_exit(Collider& other) override { events.push_back("exit " + other.object().name()); }
  void on_collision_enter(const Contact& contact) override {
    events.push_back("contact " + contact.other->object().name());
    contacts.push_back(contact);
  }
};

struct PhysicsWorld : TestWorld {
  Physics& physics = install_physics(world);

  // One frame per fixed step, so each call to steps(n) runs exactly n physics steps.
  void steps(int n) { frames(n, world.time().fixed_delta_time); }

  Object& box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0, bool trigger = false) {
    Object& o = world.create_object(name);
    o.transform().local_position = position;
    o.set_layer(layer);
    auto& c = o.add_component<BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    return o;
  }

  Object& sphere(const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
    Object& o = world.create_object(name);
    o.transform().local_position = position;
    auto& c = o.add_component<SphereCollider>();
    c.radius = radius;
    c.is_trigger = trigger;
    return o;
  }

  // A dynamic box body.
  RigidBody& body(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
    Object& o = box(name, position, size);
    return o.add_component<RigidBody>();
  }

  // Floor with its top face at y = 0.
  Object& floor(float half_width = 20.0f) { return box("Floor", {0, -0.5f, 0}, {2 * half_width, 1, 2 * half_width}); }

  // A 2 m tall player capsule standing with its feet at `feet`.
  CharacterMover& player(glm::vec3 feet) {
    Object& o = world.create_object("Player");
    o.set_tag("Player");
    o.transform().local_position = feet + glm::vec3(0, 1, 0);
    return o.add_component<CharacterMover>();
  }

  // Holds the stick at this world velocity for a number of steps, as the joystick does.
  void walk(CharacterMover& mover, glm::vec3 velocity, int n) {
    for (int i = 0; i < n; ++i) {
      mover.set_move_input(velocity);
      steps(1);
    }
  }
};

}  // namespace hb::test

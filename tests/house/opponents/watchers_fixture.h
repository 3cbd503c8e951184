// The level of the outcome tests (its timer with the luck chance and the fail screen) with the
// watchers' types registered, the game's animation content and a player object that bears
// both the name and the tag "Player". Triggers are delivered by hand, as the physics would.
#pragma once

#include <memory>
#include <string>

#include "house/opponents/register_watchers.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics/physics.h"
#include "tests/house/outcomes/outcome_fixture.h"

namespace hb::test::watchers {

struct WatchedHouse : outcomes::OutcomeHouse {
  Object* player = nullptr;
  CapsuleCollider* player_body = nullptr;

  WatchedHouse() {
    register_watcher_types(Registry::instance());
    install_animation(world);
    player = &world.create_object("Player");
    player->set_tag("Player");
    player_body = &player->add_component<CapsuleCollider>();
  }

  // A collider on a new object with this name and tag, for the watchers to see enter.
  BoxCollider& thing(const std::string& name, const std::string& tag = "Untagged", int layer = 0) {
    Object& o = world.create_object(name);
    o.set_tag(tag);
    o.set_layer(layer);
    return o.add_component<BoxCollider>();
  }

  template <class A>
  std::shared_ptr<const A> asset(const std::string& name) {
    return world.service<AssetLibrary>()->get<A>(name);
  }

  bool luck_chance_shown() const { return shown(timer->rewardedVideoPanel); }
  bool fail_screen_shown() const { return shown(timer->failScreen); }
};

}  // namespace hb::test::watchers

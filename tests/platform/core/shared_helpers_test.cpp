// Small helpers the engine and the game share: the JSON type word of messages, and showing or
// hiding an optional object through a reference the scene may leave empty.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/json_word.h"
#include "platform/core/shown.h"
#include "platform/core/world_driver.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

TEST(JsonTypeWord, NamesEveryKind) {
  using nlohmann::json;
  const struct {
    json value;
    std::string word;
  } cases[] = {{json(nullptr), "null"},          {json(true), "a bool"},         {json(3), "an integer"},
               {json(3u), "an integer"},         {json(2.5), "a number"},        {json("x"), "a string"},
               {json::array({1, 2}), "an array"}, {json::object({{"a", 1}}), "an object"},
               {json::binary({1, 2}), "an unreadable value"}};
  for (const auto& c : cases) EXPECT_EQ(json_type_word(c.value), c.word) << c.value.dump();
}

struct Lamp : Component {};

TEST(SetShown, ShowsAndHidesAndSkipsWhatIsNotThere) {
  test::TestWorld tw;
  Object& panel = tw.world.create_object("panel");
  Object& lamp_object = tw.world.create_object("lamp");
  auto& lamp = lamp_object.add_component<Lamp>();

  set_shown(Ref<Object>(panel), false);
  set_shown(Ref<Lamp>(lamp), false);
  EXPECT_FALSE(panel.active_self());
  EXPECT_FALSE(lamp_object.active_self());
  set_shown(Ref<Object>(panel), true);
  set_shown(Ref<Lamp>(lamp), true);
  EXPECT_TRUE(panel.active_self());
  EXPECT_TRUE(lamp_object.active_self());

  // Empty and dead references are skipped without a fault.
  const Ref<Object> dead = &panel;
  WorldDriver(tw.world).destroy_immediate(panel);
  set_shown(dead, true);
  set_shown(Ref<Object>(), true);
  set_shown(Ref<Lamp>(), false);
  set_shown(static_cast<Object*>(nullptr), true);
  EXPECT_EQ(dead.get(), nullptr);
  EXPECT_TRUE(lamp_object.active_self());
}

}  // namespace
}  // namespace hb

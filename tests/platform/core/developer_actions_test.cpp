// The debug overlay's developer buttons reach the first live component of their type, and do
// nothing where there is none or the operation does not exist.
#include <gtest/gtest.h>

#include "platform/core/developer_actions.h"
#include "platform/core/registry.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Counts its presses, so the tests can see which component run_developer_action reached. Each test
// registers the type by name, builds a small world and runs actions that name a type and an
// operation, checking both the returned flag and the counters.
class Tally : public Component {
 public:
  int presses = 0;
  void Press() { ++presses; }
  void PressWith(int) {}
};

void register_tally() {
  // The registry is shared by the tests in one process, so only the first call registers the type.
  if (Registry::instance().find("DeveloperTally")) return;
  Registry::instance().add<Tally>("DeveloperTally").op("Press", &Tally::Press).op("PressWith", &Tally::PressWith);
}

TEST(DeveloperActions, TheFirstActiveComponentOfTheTypeIsCalled) {
  register_tally();
  test::TestWorld t;
  Object& off = t.world.create_object("Off");
  // Created before the others, so it would be chosen if inactive objects were not skipped.
  auto& hidden = off.add_component<Tally>();
  off.set_active(false);
  Object& parent = t.world.create_object("Menu");
  auto& first = t.world.create_object("A", &parent).add_component<Tally>();
  auto& second = t.world.create_object("B").add_component<Tally>();
  EXPECT_TRUE(run_developer_action(t.world, {"press", "DeveloperTally", "Press"}));
  EXPECT_EQ(first.presses, 1);
  EXPECT_EQ(second.presses, 0);
  EXPECT_EQ(hidden.presses, 0) << "an object that is off is skipped";
}

TEST(DeveloperActions, NothingHappensWithoutATargetOrAnOperationWithoutArgument) {
  register_tally();
  test::TestWorld t;
  EXPECT_FALSE(run_developer_action(t.world, {"press", "DeveloperTally", "Press"})) << "no such component";
  // With a live target in place, the refusals of "Missing" and "PressWith" can only come from the
  // operation.
  auto& tally = t.world.create_object("A").add_component<Tally>();
  EXPECT_FALSE(run_developer_action(t.world, {"x", "DeveloperTally", "Missing"}));
  EXPECT_FALSE(run_developer_action(t.world, {"x", "DeveloperTally", "PressWith"})) << "it takes an argument";
  EXPECT_FALSE(run_developer_action(t.world, {"x", "NoSuchType", "Press"}));
  EXPECT_EQ(tally.presses, 0);
}

}  // namespace
}  // namespace hb

// Searches by type read per-type lists that the world keeps between frames: what they find
// must be what a walk over every object would find, in the same order, however the world
// changed since the last search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/world_driver.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

struct Beacon : Component {
  std::string label;
};
struct Flare final : Beacon {};  // found as a Beacon too
struct Other : Component {};

// What the lists must agree with: every object in creation order, each one's components in order.
std::vector<Beacon*> walk_all(const std::vector<Object*>& made) {
  std::vector<Beacon*> found;
  for (Object* o : made) {
    if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
    for (Beacon* b : o->get_components<Beacon>()) found.push_back(b);
  }
  return found;
}

class FindByType : public ::testing::Test {
 protected:
  Beacon& beacon(Object& o, std::string label) {
    auto& b = o.add_component<Beacon>();
    b.label = std::move(label);
    return b;
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const Beacon* b : tw.world.find_all<Beacon>()) out.push_back(b->label);
    return out;
  }
  test::TestWorld tw;
  World& world = tw.world;
};

TEST_F(FindByType, CreationOrderWithDerivedTypesAndSeveralOnOneObject) {
  Object& a = world.create_object("a");
  Object& b = world.create_object("b");
  beacon(b, "b1");
  a.add_component<Other>();
  a.add_component<Flare>().label = "a-flare";
  beacon(a, "a2");
  beacon(b, "b2");
  EXPECT_EQ(labels(), (std::vector<std::string>{"a-flare", "a2", "b1", "b2"}));
  EXPECT_EQ(world.find_first<Beacon>()->label, "a-flare");
  EXPECT_EQ(world.find_all<Flare>().size(), 1u);
  EXPECT_EQ(world.find_first<Other>(), a.get_component<Other>());
}

TEST_F(FindByType, ListsFollowChangesMadeAfterASearch) {
  Object& a = world.create_object("a");
  beacon(a, "a");
  ASSERT_EQ(labels(), std::vector<std::string>{"a"});

  // A component added to an older object sorts before one on a newer object.
  Object& b = world.create_object("b");
  beacon(b, "b");
  beacon(a, "a-late");
  EXPECT_EQ(labels(), (std::vector<std::string>{"a", "a-late", "b"}));

  // Deactivation hides at once; activation shows again; no change of the list is needed.
  a.set_active(false);
  EXPECT_EQ(labels(), std::vector<std::string>{"b"});
  EXPECT_EQ(world.find_first<Beacon>()->label, "b");
  a.set_active(true);
  EXPECT_EQ(labels(), (std::vector<std::string>{"a", "a-late", "b"}));

  // Destroying hides at once and removal at the end of the frame leaves no dangling entry.
  world.destroy(b);
  EXPECT_EQ(labels(), (std::vector<std::string>{"a", "a-late"}));
  tw.frames(1);
  EXPECT_EQ(labels(), (std::vector<std::string>{"a", "a-late"}));
  world.destroy(*a.get_component<Beacon>());
  tw.frames(1);
  EXPECT_EQ(labels(), std::vector<std::string>{"a-late"});
}

TEST_F(FindByType, ChildOfAnInactiveParentIsNotFound) {
  Object& parent = world.create_object("parent");
  Object& child = world.create_object("child", &parent);
  beacon(child, "child");
  parent.set_active(false);
  EXPECT_EQ(world.find_first<Beacon>(), nullptr);
  EXPECT_TRUE(world.find_all<Beacon>().empty());
  parent.set_active(true);
  EXPECT_EQ(world.find_first<Beacon>(), child.get_component<Beacon>());
}

TEST_F(FindByType, ObjectsBuiltInAnOpenBatchAreFoundOnlyOnceCommitted) {
  beacon(world.create_object("before"), "before");
  ASSERT_EQ(labels(), std::vector<std::string>{"before"});
  {
    HookBatch batch(world);
    beacon(world.create_object("built"), "built");
    EXPECT_EQ(labels(), std::vector<std::string>{"before"});
    batch.commit();
  }
  EXPECT_EQ(labels(), (std::vector<std::string>{"before", "built"}));
  {
    HookBatch batch(world);
    beacon(world.create_object("abandoned"), "abandoned");
  }
  EXPECT_EQ(labels(), (std::vector<std::string>{"before", "built"}));
}

// A longer run of mixed changes, each followed by a search, against the plain walk.
TEST_F(FindByType, AgreesWithAWalkOverEveryObjectThroughMixedChanges) {
  std::vector<Object*> made;
  Random pick(11);
  for (int step = 0; step < 300; ++step) {
    const int what = pick.range(0, 6);
    if (what <= 1 || made.empty()) {
      Object* parent = made.empty() || what == 0 ? nullptr : made[static_cast<std::size_t>(pick.range(0, static_cast<int>(made.size())))];
      if (parent && parent->pending_destroy()) parent = nullptr;
      made.push_back(&world.create_object("o" + std::to_string(step), parent));
      if (pick.range(0, 2) == 0) beacon(*made.back(), std::to_string(step));
    } else {
      Object& o = *made[static_cast<std::size_t>(pick.range(0, static_cast<int>(made.size())))];
      if (o.pending_destroy()) continue;
      if (what == 2) beacon(o, "late" + std::to_string(step));
      if (what == 3) o.set_active(!o.active_self());
      if (what == 4) o.add_component<Flare>().label = "flare" + std::to_string(step);
      if (what == 5) {
        world.destroy(o);  // marks its children too: forget them all before they are removed
        std::erase_if(made, [](Object* m) { return m->pending_destroy(); });
        tw.frames(1);
      }
    }
    ASSERT_EQ(world.find_all<Beacon>(), walk_all(made)) << "after step " << step;
    const std::vector<Beacon*> all = walk_all(made);
    ASSERT_EQ(world.find_first<Beacon>(), all.empty() ? nullptr : all.front()) << "after step " << step;
  }
}

// Services are found by their own type or by a base they derive from; an answer once given
// (even "none") must not outlive the next service added.
namespace services {
struct Sound : Service {};
struct Loud final : Sound {};
struct Radio : Service {};
}  // namespace services

TEST(ServiceLookup, ByOwnTypeOrBaseAndAgainAfterAnotherIsAdded) {
  test::TestWorld tw;
  World& world = tw.world;
  EXPECT_EQ(world.service<services::Sound>(), nullptr);
  auto& loud = world.add_service<services::Loud>();
  EXPECT_EQ(world.service<services::Sound>(), &loud) << "the earlier 'none' was kept";
  EXPECT_EQ(world.service<services::Loud>(), &loud);
  EXPECT_EQ(world.service<services::Radio>(), nullptr);
  auto& radio = world.add_service<services::Radio>();
  EXPECT_EQ(world.service<services::Radio>(), &radio);
  EXPECT_EQ(world.service<services::Sound>(), &loud);
}

}  // namespace
}  // namespace hb

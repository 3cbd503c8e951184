// References that go null with their target, as the static instance references of the
// game's singletons must after a scene change.
#include <gtest/gtest.h>

#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

struct Singleton : Component {
  static inline Ref<Singleton> Instance;
  static inline int made = 0;
  int serial = ++made;  // the new instance may reuse the old one's memory: compare serials
  void created() override { Instance = this; }
};

TEST(RefTest, StaticInstanceGoesStaleAtSceneChangeUntilTheNextOneIsCreated) {
  test::TestWorld tw;
  tw.world.create_object("S").add_component<Singleton>();
  ASSERT_TRUE(Singleton::Instance);
  const int first = Singleton::Instance->serial;

  bool stale_between = false;
  tw.world.request_scene_load({2, "House02"}, [&](World& w) {
    stale_between = !Singleton::Instance;
    w.create_object("S").add_component<Singleton>();
    return true;
  });
  tw.frames(1);
  EXPECT_TRUE(stale_between);
  ASSERT_TRUE(Singleton::Instance);
  EXPECT_NE(Singleton::Instance->serial, first);
  Singleton::Instance = nullptr;
}

TEST(RefTest, CopiesShareLivenessAndBaseRefsConvert) {
  test::TestWorld tw;
  Object& o = tw.world.create_object("O");
  auto& s = o.add_component<Singleton>();
  Ref<Singleton> a = &s;
  Ref<Singleton> b = a;
  Ref<Component> base = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(base.get(), static_cast<Component*>(&s));
  WorldDriver(tw.world).destroy_immediate(o);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(base);
  EXPECT_EQ(a, Ref<Singleton>());
  Singleton::Instance = nullptr;
}

}  // namespace
}  // namespace hb

// The cash badge: a one-second flight to its target's x and y keeping its own depth, on a
// sine ease, and its removal 1.02 s after it started.
#include <gtest/gtest.h>

#include "state/add_cash_splash_anim.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

constexpr float kFrame = 0.125f;

class CashBadgeTest : public ::testing::Test {
 protected:
  CashBadgeTest() {
    target.transform().local_position = {4, 8, 20};
    badge.transform().local_position = {0, 0, -3};
    anim.pos = &target;
  }

  test::TestWorld tw;
  Object& target = tw.world.create_object("CashCounter");
  Object& badge = tw.world.create_object("Badge");
  AddCashSplashAnim& anim = badge.add_component<AddCashSplashAnim>();
};

TEST_F(CashBadgeTest, FliesToTheTargetsXAndYKeepingItsDepth) {
  anim.Aimate();
  tw.frames(4, kFrame);  // half way: the sine ease is at one half
  EXPECT_NEAR(badge.transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(badge.transform().position().y, 4.0f, 1e-4f);
  tw.frames(4, kFrame);
  EXPECT_EQ(badge.transform().position(), glm::vec3(4, 8, -3));
}

TEST_F(CashBadgeTest, RemovesItselfJustAfterItsFlight) {
  Ref<Object> alive = &badge;
  anim.Aimate();
  tw.frames(1, kFrame);  // its start: the countdown to removal begins
  tw.frames(8, kFrame);  // 1.0 s: landed, still there
  EXPECT_TRUE(alive);
  tw.frames(1, kFrame);  // past 1.02 s
  EXPECT_FALSE(alive);
}

TEST_F(CashBadgeTest, WithoutATargetItStaysPutAndStillGoes) {
  Ref<Object> alive = &badge;
  anim.pos = nullptr;
  anim.Aimate();
  tw.frames(10, kFrame);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace hb

// The touch package's UI-compatibility switch decides whether gestures also see touches that
// land on the interface; touches elsewhere always reach them.
#include <gtest/gtest.h>

#include "platform/packages/touch_switch.h"

namespace hb {
namespace {

TEST(TouchSwitch, DecidesWhetherGesturesSeeTouchesOverTheInterface) {
  ASSERT_TRUE(touch::ui_compatibility());  // the process starts with it on
  EXPECT_FALSE(touch::gestures_receive(true));
  EXPECT_TRUE(touch::gestures_receive(false));
  touch::set_ui_compatibility(false);
  EXPECT_TRUE(touch::gestures_receive(true));
  EXPECT_TRUE(touch::gestures_receive(false));
  touch::set_ui_compatibility(true);  // a process-wide setting: leave it as found
  EXPECT_FALSE(touch::gestures_receive(true));
}

}  // namespace
}  // namespace hb

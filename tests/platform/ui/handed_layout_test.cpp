// The left-handed layout: the rects it lists mirror about their parent's middle when the
// setting goes on, come back exactly when it goes off, and the rest stay put.
#include "platform/input/player_settings.h"
#include "platform/ui/handed_layout.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

class HandedLayoutTest : public test::UiFixture {};

TEST_F(HandedLayoutTest, ListedRectsMirrorAndComeBack) {
  Object& canvas = make_canvas("Hud");
  // A joystick at the bottom left, a pause button at the top right.
  Object& stick = make_rect("Stick", canvas, {0, 1}, {0, 1}, {80, -420}, {400, -100});
  Object& pause = make_rect("Pause", canvas, {1, 0}, {1, 0}, {-180, 40}, {-60, 160});
  auto& layout = canvas.add_component<ui::HandedLayout>();
  layout.rects = {Ref<Object>(stick)};
  tw.frames(1);
  EXPECT_EQ(ui::screen_rect(stick), (ui::ScreenRect{{80, 660}, {400, 980}}));
  tw.prefs.set_int(kLeftHandedKey, 1);
  tw.frames(1);
  EXPECT_TRUE(layout.mirrored());
  EXPECT_EQ(ui::screen_rect(stick), (ui::ScreenRect{{1520, 660}, {1840, 980}}));
  EXPECT_EQ(ui::screen_rect(pause), (ui::ScreenRect{{1740, 40}, {1860, 160}})) << "not listed: stays";
  tw.frames(3);  // the setting holds: no flipping back and forth
  EXPECT_EQ(ui::screen_rect(stick).min.x, 1520);
  tw.prefs.set_int(kLeftHandedKey, 0);
  tw.frames(1);
  EXPECT_EQ(ui::screen_rect(stick), (ui::ScreenRect{{80, 660}, {400, 980}}));
}

TEST(MirrorHorizontally, StretchedAndPivotedRects) {
  ui::UiRect r;
  r.anchor_min = {0.1f, 0.2f};
  r.anchor_max = {0.4f, 0.3f};
  r.offset_min = {10, 5};
  r.offset_max = {-20, 6};
  r.pivot = {0.25f, 0.5f};
  ui::mirror_horizontally(r);
  EXPECT_FLOAT_EQ(r.anchor_min.x, 0.6f);
  EXPECT_FLOAT_EQ(r.anchor_max.x, 0.9f);
  EXPECT_FLOAT_EQ(r.offset_min.x, 20);
  EXPECT_FLOAT_EQ(r.offset_max.x, -10);
  EXPECT_FLOAT_EQ(r.pivot.x, 0.75f);
  EXPECT_EQ(r.anchor_min.y, 0.2f) << "up and down stay";
  EXPECT_EQ(r.offset_max.y, 6);
}

}  // namespace
}  // namespace hb

// Canvas scaling and anchored layout: one layout authored at 1920x1080 keeps its corners,
// margins and sizes on phones and desktops of other shapes and sizes.
#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

using test::UiFixture;

class LayoutTest : public UiFixture {};

void expect_rect_near(const ui::ScreenRect& actual, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
  EXPECT_NEAR(actual.max.x, max.x, 1e-3f);
  EXPECT_NEAR(actual.max.y, max.y, 1e-3f);
}

struct ScreenCase {
  const char* label;
  glm::vec2 screen;
  float match;
  float scale;  // pixels per reference unit expected on that screen
};

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, CornerAndStretchedRectsKeepTheirPlaceOnEveryScreen) {
  const ScreenCase& c = GetParam();
  ui.set_screen_size(c.screen);
  Object& canvas = make_canvas("Canvas");
  canvas.get_component<ui::Canvas>()->match_width_or_height = c.match;
  // 200x100, 20 units in from the bottom-right corner.
  Object& corner = make_rect("Pause", canvas, {1, 1}, {1, 1}, {-220, -120}, {-20, -20});
  // The whole screen but a 10-unit margin.
  Object& stretched = make_rect("Panel", canvas, {0, 0}, {1, 1}, {10, 10}, {-10, -10});
  // A bar 80 units tall across the top.
  Object& top_bar = make_rect("TopBar", canvas, {0, 0}, {1, 0}, {0, 0}, {0, 80});

  EXPECT_NEAR(canvas.get_component<ui::Canvas>()->scale_factor(c.screen), c.scale, 1e-4f);
  const float s = c.scale;
  expect_rect_near(ui::screen_rect(corner), c.screen - glm::vec2{220, 120} * s, c.screen - glm::vec2{20, 20} * s);
  expect_rect_near(ui::screen_rect(stretched), glm::vec2{10, 10} * s, c.screen - glm::vec2{10, 10} * s);
  expect_rect_near(ui::screen_rect(top_bar), {0, 0}, {c.screen.x, 80 * s});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{"desktop_16_9", {1920, 1080}, 1.0f, 1.0f},
                      ScreenCase{"phone_19_5_9", {2340, 1080}, 1.0f, 1.0f},
                      ScreenCase{"desktop_4k", {3840, 2160}, 1.0f, 2.0f},
                      ScreenCase{"small_720p", {1280, 720}, 1.0f, 2.0f / 3.0f},
                      ScreenCase{"phone_matching_width", {2340, 1080}, 0.0f, 1.21875f},
                      // Half-way blends the two ratios geometrically: sqrt(1.21875 * 1).
                      ScreenCase{"phone_half_way", {2340, 1080}, 0.5f, 1.1039701f}),
    [](const ::testing::TestParamInfo<ScreenCase>& param_info) { return std::string(param_info.param.label); });

TEST_F(LayoutTest, PhoneAndDesktopShowTheSameLayoutRelativeToTheEdges) {
  Object& canvas = make_canvas("Canvas");
  Object& corner = make_rect("Pause", canvas, {1, 0}, {1, 0}, {-120, 20}, {-20, 120});
  Object& stretched = make_rect("Panel", canvas, {0, 0}, {1, 1}, {40, 40}, {-40, -40});

  ui.set_screen_size({1920, 1080});
  const ui::ScreenRect corner_desktop = ui::screen_rect(corner);
  const ui::ScreenRect panel_desktop = ui::screen_rect(stretched);
  ui.set_screen_size({2340, 1080});
  const ui::ScreenRect corner_phone = ui::screen_rect(corner);
  const ui::ScreenRect panel_phone = ui::screen_rect(stretched);

  // The corner button follows the right edge: 420 pixels further right on the wider phone.
  expect_rect_near(corner_desktop, {1800, 20}, {1900, 120});
  expect_rect_near(corner_phone, {2220, 20}, {2320, 120});
  // The panel keeps its margins and grows with the width.
  expect_rect_near(panel_desktop, {40, 40}, {1880, 1040});
  expect_rect_near(panel_phone, {40, 40}, {2300, 1040});
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentWithPivotAndTransform) {
  ui.set_screen_size({3840, 2160});  // scale 2
  Object& canvas = make_canvas("Canvas");
  Object& panel = make_rect("Panel", canvas, {0, 0}, {0, 0}, {100, 100}, {500, 300});  // 800x400 pixels at 200,200
  Object& badge = make_rect("Badge", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, -10}, {10, 10});
  auto* rect = badge.get_component<ui::UiRect>();

  expect_rect_near(ui::screen_rect(badge), {580, 380}, {620, 420});

  rect->pivot = {0, 0};
  rect->set_anchored_position({50, 0});  // the top-left corner 50 units right of the centre
  expect_rect_near(ui::screen_rect(badge), {700, 400}, {740, 440});
  EXPECT_EQ(rect->size_delta(), glm::vec2(20, 20));

  // The transform zooms about the pivot and shifts in reference units: what animations drive.
  badge.transform().local_scale = {2, 2, 1};
  badge.transform().local_position = {0, 5, 0};
  expect_rect_near(ui::screen_rect(badge), {700, 410}, {780, 490});
}

TEST_F(LayoutTest, AnObjectWithoutARectFillsItsParent) {
  Object& canvas = make_canvas("Canvas");
  Object& panel = make_rect("Panel", canvas, {0, 0}, {0, 0}, {100, 100}, {300, 200});
  Object& group = world.create_object("Group", &panel);
  Object& inner = make_rect("Inner", group, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  expect_rect_near(ui::screen_rect(group), {100, 100}, {300, 200});
  expect_rect_near(ui::screen_rect(inner), {100, 100}, {300, 200});
}

TEST_F(LayoutTest, ScreenSizeIgnoresAMinimisedWindow) {
  EXPECT_EQ(ui.screen_size(), glm::vec2(1920, 1080));
  ui.set_screen_size({0, 0});
  EXPECT_EQ(ui.screen_size(), glm::vec2(1920, 1080));
  ui.set_screen_size({2340, 1080});
  EXPECT_EQ(ui.screen_size(), glm::vec2(2340, 1080));
}

}  // namespace
}  // namespace hb

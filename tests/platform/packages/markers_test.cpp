// The compass-and-marker overlay: each marker's indicator sits over its object as the main
// camera sees it, hides when the marker is disabled or out of sight, carries a label in its
// first child, and goes away with its object; the compass icon follows the bearing.
#include <cmath>

#include "platform/packages/joystick.h"
#include "platform/packages/markers.h"
#include "platform/packages/register.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

constexpr float kTan30 = 0.57735027f;

void expect_near(glm::vec2 actual, glm::vec2 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PinholeProjection, PutsPointsWhereTheCameraSeesThem) {
  const glm::vec2 screen{1920, 1080};
  const float aspect = screen.x / screen.y;
  PinholeCamera camera;  // at the origin, looking along +z, 60 degrees tall
  expect_near(*project_to_screen(camera, {0, 0, 10}, screen), {960, 540});
  // Half-way to the right edge and half-way up.
  expect_near(*project_to_screen(camera, {0.5f * 10 * kTan30 * aspect, 0.5f * 10 * kTan30, 10}, screen), {1440, 270});
  EXPECT_FALSE(project_to_screen(camera, {0, 0, -5}, screen).has_value());
  EXPECT_FALSE(project_to_screen(camera, {3, 0, 0}, screen).has_value());  // level with the lens

  camera.rotation = euler_degrees_to_quat({0, 90, 0});  // now looking along +x
  camera.position = {0, 0, 4};
  expect_near(*project_to_screen(camera, {10, 0, 4}, screen), {960, 540});
  EXPECT_NEAR(bearing_degrees(camera, {10, 0, 4}), 0.0f, 1e-3f);
  EXPECT_NEAR(bearing_degrees(camera, {10, 0, -6}), 45.0f, 1e-3f);  // -z is to the right
  EXPECT_NEAR(bearing_degrees(camera, {0, 5, 14}), -90.0f, 1e-3f);
  EXPECT_NEAR(std::abs(bearing_degrees(camera, {-10, 0, 4})), 180.0f, 1e-3f);
}

class MarkersTest : public test::UiFixture {
 protected:
  MarkersTest() {
    register_package_types(Registry::instance());
    canvas.add_component<CompassMarkerOverlay>();
    world.create_object("MainCamera");
    gold = &add_marked("Gold", {0, -0.5f, 10});
  }
  Marker& add_marked(const std::string& name, glm::vec3 position) {
    Object& o = world.create_object(name);
    o.transform().set_position(position);
    return o.add_component<Marker>();  // the marked point is 0.5 above the object
  }
  Object& canvas = make_canvas(std::string(kMarkerCanvasName));
  Marker* gold = nullptr;
};

TEST_F(MarkersTest, TheIndicatorSitsOverItsObjectAndCarriesALabel) {
  tw.frames(1);
  Object* indicator = gold->on_screen_indicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->parent(), &canvas);
  EXPECT_TRUE(indicator->active_self());
  expect_near(ui::screen_rect(*indicator).center(), {960, 540});
  // Where a valuable writes its price.
  ASSERT_FALSE(indicator->children().empty());
  auto* label = indicator->children()[0]->get_component<ui::Text>();
  ASSERT_NE(label, nullptr);
  label->text = "250";

  gold->transform().set_position({0.5f * 10 * kTan30 * 16 / 9, 0.5f * 10 * kTan30 - 0.5f, 10});
  ui.set_screen_size({2340, 1080});  // the projection follows the screen's shape
  tw.frames(1);
  expect_near(ui::screen_rect(*indicator).center(), {0.5f * 2340 + 0.5f * 1170 * (16.0f / 9) / (2340.0f / 1080), 270},
              0.05f);
  EXPECT_EQ(gold->on_screen_indicator(), indicator);  // made once
  EXPECT_EQ(label->text, "250");
}

TEST_F(MarkersTest, OutOfSightOrDisabledShowsNothing) {
  Marker& behind = add_marked("Behind", {0, 0, -10});
  Marker& aside = add_marked("Aside", {50, 0, 10});  // far off the right edge
  tw.frames(1);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());
  EXPECT_FALSE(behind.on_screen_indicator()->active_self());
  EXPECT_FALSE(aside.on_screen_indicator()->active_self());

  gold->set_enabled(false);  // hidden at once, as the city crimes expect
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());
  tw.frames(2);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());
  gold->set_enabled(true);
  tw.frames(1);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());

  WorldDriver(world).destroy_immediate(*world.find_object("MainCamera"));
  tw.frames(1);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());  // no camera, no places
}

TEST_F(MarkersTest, AMarkerPinnedToTheEdgeStaysOnScreen) {
  Marker& target = add_marked("Target", {50, -0.5f, 10});
  target.clamp_to_edges = true;
  tw.frames(1);
  Object* indicator = target.on_screen_indicator();
  EXPECT_TRUE(indicator->active_self());
  const glm::vec2 centre = ui::screen_rect(*indicator).center();
  EXPECT_NEAR(centre.x, 1920 - 48, 0.01f);
  EXPECT_NEAR(centre.y, 540, 0.01f);
}

TEST_F(MarkersTest, IndicatorsExistWhileTheOverlayIsSwitchedOffAndGoWithTheirObject) {
  canvas.set_active(false);  // the HUD keeps the overlay off until play starts
  EXPECT_EQ(find_marker_canvas(world), &canvas);
  Object* indicator = gold->on_screen_indicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_FALSE(indicator->active_in_hierarchy());

  world.destroy(gold->object());
  tw.frames(1);
  for (Object* child : canvas.children()) EXPECT_NE(child->name(), "Gold Indicator");
  EXPECT_TRUE(canvas.children().empty());
}

TEST_F(MarkersTest, ASceneWithoutTheOverlayGivesNoIndicator) {
  WorldDriver(world).destroy_immediate(canvas);
  Marker& lone = add_marked("Lone", {0, 0, 5});
  EXPECT_EQ(lone.on_screen_indicator(), nullptr);
  tw.frames(1);  // and nothing breaks
}

TEST_F(MarkersTest, CompassIconsFollowTheBearing) {
  Object& bar = make_rect("Compass", canvas, {0.5f, 0}, {0.5f, 0}, {-400, 0}, {400, 60});  // 560..1360
  canvas.get_component<CompassMarkerOverlay>()->compass_bar = &bar;
  Marker& right = add_marked("Right", {10, 0, 10});   // 45 degrees right
  Marker& behind = add_marked("Behind", {0, 0, -10});  // 180 degrees: off a 180-degree bar
  gold->show_on_compass = false;
  tw.frames(1);

  ASSERT_NE(right.compass_icon(), nullptr);
  EXPECT_EQ(right.compass_icon()->parent(), &bar);
  EXPECT_TRUE(right.compass_icon()->active_self());
  expect_near(ui::screen_rect(*right.compass_icon()).center(), {960 + 400 * 0.5f, 30});
  EXPECT_FALSE(behind.compass_icon()->active_self());
  EXPECT_EQ(gold->compass_icon(), nullptr);
}

// What stands between the camera at the origin and a point 10 m ahead hides a label there
// only when it is solid and not see-through; a look passes on through volumes and panes.
TEST_F(MarkersTest, OnlySolidThingsThatCannotBeSeenThroughBlockTheView) {
  install_physics(world);
  enum Look { none, opaque, glass, tinted };
  struct Thing {
    float z;
    bool trigger;
    Look look;
  };
  struct Case {
    const char* what;
    std::vector<Thing> things;
    bool blocked;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, false},
      {"a wall", {{5, false, opaque}}, true},
      {"a wall without a look", {{5, false, none}}, true},
      {"a room volume", {{5, true, opaque}}, false},
      {"a window pane", {{5, false, glass}}, false},
      {"a tinted pane", {{5, false, tinted}}, false},
      {"a wall beyond the point", {{12, false, opaque}}, false},
      {"a pane, a volume, then a wall", {{3, false, glass}, {5, true, none}, {7, false, opaque}}, true},
  };
  for (const Case& c : cases) {
    std::vector<Object*> made;
    for (const Thing& t : c.things) {
      Object& o = world.create_object("Thing");
      o.transform().set_position({0, 0, t.z});
      auto& box = o.add_component<BoxCollider>();
      box.size = {4, 4, 0.2f};
      box.is_trigger = t.trigger;
      if (t.look != none) {
        auto& r = o.add_component<MeshRenderer>();
        r.glass = t.look == glass;
        r.color.a = t.look == tinted ? 0.4f : 1.0f;
      }
      made.push_back(&o);
    }
    EXPECT_EQ(view_blocked(world, {0, 0, 0}, {0, 0, 10}, nullptr), c.blocked) << c.what;
    for (Object* o : made) WorldDriver(world).destroy_immediate(*o);
  }
}

TEST_F(MarkersTest, ThePricedThingItselfNeverHidesItsOwnLabel) {
  install_physics(world);
  // A valuable's box collider, and a child part of its look with a collider of its own.
  Object& vase = world.create_object("Vase");
  vase.transform().set_position({0, 0, 10});
  vase.add_component<BoxCollider>().size = glm::vec3(3.0f);
  Object& handle = world.create_object("Handle", &vase);
  handle.transform().local_position = {0, 0, -1.2f};
  handle.add_component<BoxCollider>().size = glm::vec3(0.5f);
  EXPECT_FALSE(view_blocked(world, {0, 0, 0}, {0, 0, 10}, &vase));
  EXPECT_TRUE(view_blocked(world, {0, 0, 0}, {0, 0, 10}, nullptr));
}

// A price label behind a wall hides, while its compass icon still shows the way; it shows
// again once the wall is gone. A marker that does not ask for it shows through walls.
TEST_F(MarkersTest, ALabelBehindAWallHidesButTheCompassStillPointsToIt) {
  install_physics(world);
  Object& bar = make_rect("Compass", canvas, {0.5f, 0}, {0.5f, 0}, {-400, 0}, {400, 60});
  canvas.get_component<CompassMarkerOverlay>()->compass_bar = &bar;
  gold->hidden_behind_walls = true;
  Marker& target = add_marked("Exit", {1, -0.5f, 10});
  Object& wall = world.create_object("Wall");
  wall.transform().set_position({0, 0, 5});
  wall.add_component<BoxCollider>().size = {10, 4, 0.3f};
  wall.add_component<MeshRenderer>();
  tw.frames(1);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());
  EXPECT_TRUE(gold->compass_icon()->active_self());
  EXPECT_TRUE(target.on_screen_indicator()->active_self());

  world.destroy(wall);
  tw.frames(2);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());
}

// The answer behind a wall is kept while nothing moves, but anything still in the world moving
// (a door, a wall) or either end moving asks again at once.
TEST_F(MarkersTest, ASightAnswerFollowsAWallMovedInOrOutAndTheMarkerMoving) {
  install_physics(world);
  gold->hidden_behind_walls = true;
  Object& wall = world.create_object("Wall");
  wall.transform().set_position({0, 0, 5});
  wall.add_component<BoxCollider>().size = {10, 4, 0.3f};
  tw.frames(1);
  ASSERT_FALSE(gold->on_screen_indicator()->active_self());
  tw.frames(30);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self()) << "a still view keeps its answer";

  wall.transform().set_position({0, 0, -5});  // slid behind the camera
  tw.frames(2);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());

  wall.transform().set_position({0, 0, 5});
  tw.frames(2);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());

  gold->transform().set_position({0, -0.5f, 4});  // in front of the wall now
  tw.frames(1);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());
}

// Gold's indicator sits at the screen's centre: its picture covers 928..992 x 508..572 and
// its price "250" is drawn above it, the glyphs about 933..987 x 468..508 inside a label
// rect 840..1080 wide. A HUD control drawn anywhere over either, or the glyphs of a HUD label,
// hide the whole indicator.
TEST_F(MarkersTest, AnIndicatorOverAHudControlOrHudTextHides) {
  enum class Kind { button, joystick, label };
  struct Case {
    const char* what;
    Kind kind;
    glm::vec2 min, max;
    bool indicator_shown;
    std::string text = "";
    ui::TextAlignment alignment = ui::TextAlignment::middle_center;
    bool active = true;
  };
  using A = ui::TextAlignment;
  const Case cases[] = {
      {"a button over the picture", Kind::button, {900, 500}, {1020, 580}, false},
      {"a button under the price alone", Kind::button, {940, 470}, {980, 500}, false},
      {"a button touching the picture's corner", Kind::button, {990, 570}, {1100, 640}, false},
      {"a button beside the price, inside its empty label rect", Kind::button, {850, 470}, {920, 500}, true},
      {"a button edge to edge with the picture", Kind::button, {992, 508}, {1100, 572}, true},
      {"a button far from it", Kind::button, {40, 900}, {200, 1040}, true},
      {"a button switched off", Kind::button, {900, 500}, {1020, 580}, true, "", A::middle_center, false},
      {"the joystick over it", Kind::joystick, {900, 500}, {1100, 700}, false},
      {"the HUD's price of the thing in view", Kind::label, {660, 470}, {1260, 510}, false, "PowerDrill"},
      {"a HUD label whose text keeps left of it", Kind::label, {400, 470}, {1260, 510}, true, "0/750", A::middle_left},
      {"a HUD label with nothing to say", Kind::label, {660, 470}, {1260, 510}, true},
      {"a two-line HUD label reaching down to the price", Kind::label, {660, 400}, {1260, 600}, false,
       "40\nPowerDrill", A::upper_center},
      {"a one-line HUD label in the same place", Kind::label, {660, 400}, {1260, 600}, true, "PowerDrill",
       A::upper_center},
  };
  Object& hud = make_canvas("HUD", 10);
  gold->on_screen_indicator()->children()[0]->get_component<ui::Text>()->text = "250";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& control = make_rect("Control", hud, {0, 0}, {0, 0}, c.min, c.max);
    if (c.kind == Kind::joystick) {
      control.add_component<Joystick>();
    } else if (c.kind == Kind::button) {
      control.add_component<ui::Image>();
      control.add_component<ui::Button>();
    } else {
      auto& text = control.add_component<ui::Text>();
      text.text = c.text;
      text.font_size = 40;
      text.alignment = c.alignment;
    }
    control.set_active(c.active);
    tw.frames(1);
    EXPECT_EQ(gold->on_screen_indicator()->active_self(), c.indicator_shown);
    WorldDriver(world).destroy_immediate(control);
  }
}

TEST_F(MarkersTest, AnIndicatorHiddenByAButtonComesBackOnceTheViewTurnsItClear) {
  Object& hud = make_canvas("HUD", 10);
  make_button("Light", hud, {900, 500}, {1020, 580});
  Marker& clear = add_marked("Clear", {-3, -0.5f, 10});  // well left of the button
  tw.frames(1);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());
  EXPECT_TRUE(clear.on_screen_indicator()->active_self());

  gold->transform().set_position({3, -0.5f, 10});  // the view turned: now right of the button
  tw.frames(1);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());
  EXPECT_GT(ui::screen_rect(*gold->on_screen_indicator()).min.x, 1020.0f);
}

// Two valuables seen one behind the other: their prices would be drawn over each other ("70"
// and "80" reading as "7080"). Gold is at 10 m, its price's glyphs about 474..502 tall, centred
// over its picture at the screen's centre.
TEST_F(MarkersTest, PricesThatWouldCollideStackTheFartherAboveTheNearer) {
  struct Case {
    const char* what;
    glm::vec3 vase_at;
    std::string vase_price;
    bool lifted;
  };
  const Case cases[] = {
      {"a priced vase just behind gold", {0.1f, -0.5f, 14}, "70", true},
      {"a vase behind with no price, its picture under gold's", {0.1f, -0.5f, 14}, "", false},
      {"a priced vase well to the side", {3, -0.5f, 14}, "70", false},
  };
  auto* gold_label = gold->on_screen_indicator()->children()[0]->get_component<ui::Text>();
  gold_label->text = "80";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Marker& vase = add_marked("Vase", c.vase_at);
    vase.on_screen_indicator()->children()[0]->get_component<ui::Text>()->text = c.vase_price;
    const glm::vec2 projected = *project_to_screen(*canvas.get_component<CompassMarkerOverlay>()->camera(),
                                                   vase.marked_point(), {1920, 1080});
    tw.frames(1);
    Object& vase_indicator = *vase.on_screen_indicator();
    const ui::ScreenRect vase_rect = ui::screen_rect(vase_indicator);
    EXPECT_TRUE(vase_indicator.active_self());
    expect_near(ui::screen_rect(*gold->on_screen_indicator()).center(), {960, 540});  // the nearer stays
    EXPECT_NEAR(vase_rect.center().x, projected.x, 0.01f);                            // only ever up
    if (c.lifted) {
      const float gold_glyphs_top = ui::screen_rect(gold_label->object()).center().y - 28 / 2.0f;
      EXPECT_LE(vase_rect.max.y, gold_glyphs_top);
    } else {
      EXPECT_NEAR(vase_rect.center().y, projected.y, 0.01f);
    }
    WorldDriver(world).destroy_immediate(vase.object());
  }
}

// Whichever marker the scene holds first, the nearest keeps its place and the rest go up in
// order of distance, each clear of all below it.
TEST_F(MarkersTest, AColumnOfPricesSeenEndOnStacksNearestAtTheBottom) {
  Marker& far = add_marked("Far", {0.2f, -0.5f, 18});
  Marker& near = add_marked("Near", {-0.05f, -0.5f, 6});  // made after gold, yet nearer
  Marker* by_distance[] = {&near, gold, &far};
  for (Marker* m : by_distance) m->on_screen_indicator()->children()[0]->get_component<ui::Text>()->text = "120";
  tw.frames(1);
  EXPECT_NEAR(ui::screen_rect(*near.on_screen_indicator()).center().y, 540, 0.01f);
  for (int i = 1; i < 3; ++i) {
    const ui::ScreenRect below = ui::screen_rect(*by_distance[i - 1]->on_screen_indicator()->children()[0]);
    const ui::ScreenRect above = ui::screen_rect(*by_distance[i]->on_screen_indicator());
    EXPECT_LE(above.max.y, below.center().y - 28 / 2.0f) << i;
  }
  // The view turns so the three no longer line up: each goes back over its own object.
  far.transform().set_position({4, -0.5f, 18});
  gold->transform().set_position({-3, -0.5f, 10});
  tw.frames(1);
  expect_near(ui::screen_rect(*gold->on_screen_indicator()).center(),
              *project_to_screen(*canvas.get_component<CompassMarkerOverlay>()->camera(), gold->marked_point(),
                                 {1920, 1080}));
}

// The overlay's own elements (the compass bar, the other markers' prices) never hide one.
// Looking down at a valuable puts its price up at the top, where the compass strip is: it gives
// way to the strip and its icons as it does to a button, and only while the strip shows.
TEST_F(MarkersTest, AnIndicatorOverTheCompassStripHides) {
  struct Case {
    const char* what;
    glm::vec2 min, max;  // the strip, about the screen's middle where the gold shows
    bool strip_on;
    bool shown;
  };
  const std::vector<Case> cases{
      {"the strip over the price", {-400, -30}, {400, 30}, true, false},
      {"the strip well above it", {-400, -300}, {400, -240}, true, true},
      {"the strip over it, switched off", {-400, -30}, {400, 30}, false, true},
  };
  for (const Case& c : cases) {
    Object& bar = make_rect(std::string("Compass ") + c.what, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, c.min, c.max);
    bar.add_component<ui::Image>();
    bar.set_active(c.strip_on);
    canvas.get_component<CompassMarkerOverlay>()->compass_bar = &bar;
    tw.frames(1);
    EXPECT_EQ(gold->on_screen_indicator()->active_self(), c.shown) << c.what;
    world.destroy(bar);
    tw.frames(1);
  }
}

// An icon on the bar reaches past a thin strip; the price keeps clear of the icon as well.
TEST_F(MarkersTest, AnIndicatorGivesWayToACompassIconBelowAThinStrip) {
  Object& bar = make_rect("Compass", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -110}, {400, -100});
  canvas.get_component<CompassMarkerOverlay>()->compass_bar = &bar;
  // An icon hanging from the strip down over the middle of the screen.
  Object& icon = make_rect("Hanging icon", bar, {0.5f, 0}, {0.5f, 0}, {-40, 0}, {40, 140});
  icon.add_component<ui::Image>();
  tw.frames(1);
  EXPECT_FALSE(gold->on_screen_indicator()->active_self());
  icon.set_active(false);
  tw.frames(1);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self()) << "the strip alone is well above the price";
}

TEST_F(MarkersTest, TheOverlaysOwnElementsNeverHideAnIndicator) {
  Object& own = make_rect("OwnStrip", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  own.add_component<ui::Image>();
  own.add_component<ui::Button>();
  own.add_component<ui::Text>().text = "250";
  tw.frames(1);
  EXPECT_TRUE(gold->on_screen_indicator()->active_self());
}

}  // namespace
}  // namespace hb

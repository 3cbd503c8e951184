// The keyboard and controller focus: only buttons a finger could tap now take it (not one a
// panel covers, not one that is not interactable, not one off the screen); Tab steps in
// reading order and wraps; an arrow goes to the nearest button that way and stays put when
// there is none; Enter presses the focused button as a tap would.
#include "platform/ui/ui_focus.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

class UiFocusTest : public test::UiFixture {
 protected:
  UiFocusTest() {
    // Two rows on a 1920x1080 screen:   A  B
    //                                   C (wide, under both)
    a = &make_logging_button("A", canvas, {100, 100}, {300, 200});
    b = &make_logging_button("B", canvas, {600, 100}, {800, 200});
    c = &make_logging_button("C", canvas, {100, 400}, {800, 500});
  }
  std::string focused() const {
    const Object* o = focus.focused(world);
    return o ? o->name() : "none";
  }

  Object& canvas = make_canvas("Canvas");
  ui::UiFocus& focus = *world.service<ui::UiFocus>();
  ui::Button* a = nullptr;
  ui::Button* b = nullptr;
  ui::Button* c = nullptr;
};

TEST_F(UiFocusTest, TabStepsInReadingOrderAndWraps) {
  EXPECT_EQ(focused(), "none");
  focus.step(world, +1);
  EXPECT_EQ(focused(), "A");
  focus.step(world, +1);
  EXPECT_EQ(focused(), "B");
  focus.step(world, +1);
  EXPECT_EQ(focused(), "C");
  focus.step(world, +1);
  EXPECT_EQ(focused(), "A");
  focus.step(world, -1);
  EXPECT_EQ(focused(), "C");
}

TEST_F(UiFocusTest, ArrowsGoToTheNearestButtonThatWay) {
  struct Case {
    const char* from;
    glm::vec2 direction;
    const char* to;
  };
  const Case cases[] = {
      {"A", {1, 0}, "B"},   {"B", {-1, 0}, "A"}, {"A", {0, 1}, "C"},
      {"B", {0, 1}, "C"},  // the wide button straight below, though its middle is off to the side
      {"C", {0, -1}, "A"},  // both above; the nearer edge and less to the side wins
      {"A", {-1, 0}, "A"},  // nothing that way: it stays
      {"C", {0, 1}, "C"},
  };
  for (const Case& k : cases) {
    focus.set(world.find_object(k.from));
    focus.move(world, k.direction);
    EXPECT_EQ(focused(), k.to) << k.from << " moving " << k.direction.x << "," << k.direction.y;
  }
}

TEST_F(UiFocusTest, OnlyButtonsAFingerCouldTapTakeTheFocus) {
  b->interactable = false;
  // A panel over A: it takes the taps there, so A is out of reach too.
  Object& panel = make_rect("Panel", make_canvas("Over", 1), {0, 0}, {0, 0}, {0, 0}, {400, 300});
  panel.add_component<ui::Image>().raycast_target = true;
  // And one off the screen.
  make_logging_button("Off", canvas, {2000, 100}, {2100, 200});
  std::vector<std::string> names;
  for (Object* o : ui::focusable_buttons(world)) names.push_back(o->name());
  EXPECT_EQ(names, std::vector<std::string>{"C"});
  // A focus held on a button that a panel then covers is no focus.
  world.destroy(panel);
  tw.frames(1);
  focus.set(&a->object());
  EXPECT_EQ(focused(), "A");
  Object& later = make_rect("Later", *world.find_object("Over"), {0, 0}, {0, 0}, {0, 0}, {400, 300});
  later.add_component<ui::Image>().raycast_target = true;
  EXPECT_EQ(focused(), "none");
}

TEST_F(UiFocusTest, EnterPressesTheFocusedButtonAsATapWould) {
  EXPECT_FALSE(focus.activate(world)) << "nothing has the focus";
  focus.set(&c->object());
  EXPECT_TRUE(focus.activate(world));
  EXPECT_EQ(journal, std::vector<std::string>{"CProbe:Ping"});
}

}  // namespace
}  // namespace hb

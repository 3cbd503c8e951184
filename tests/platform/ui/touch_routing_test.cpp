// Where a touch goes: the topmost element that takes touches, canvases by sort order and then
// tree order; pictures that are not touch targets let it through; a button that is not
// interactable stops it without clicking; a click needs the finger to lift over the button.
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

using Journal = std::vector<std::string>;

class TouchRoutingTest : public test::UiFixture {
 protected:
  Object& canvas = make_canvas("Canvas");
};

TEST_F(TouchRoutingTest, LaterSiblingAndChildrenLieOnTop) {
  ui::Button& back = make_logging_button("Back", canvas, {100, 100}, {300, 300});
  make_logging_button("Front", canvas, {200, 200}, {400, 400});
  ui::Button& inner = make_logging_button("Inner", back.object(), {20, 20}, {60, 60});  // 120..160 on screen

  EXPECT_TRUE(ui.press({250, 250}));  // the overlap: the later sibling wins
  EXPECT_TRUE(ui.press({150, 150}));  // the child over its parent
  EXPECT_TRUE(ui.press({110, 290}));  // only the back button there
  EXPECT_FALSE(ui.press({50, 50}));   // nothing
  EXPECT_EQ(journal, (Journal{"FrontProbe:Ping", "InnerProbe:Ping", "BackProbe:Ping"}));
  EXPECT_EQ(ui.hit_test({150, 150}), &inner.object());
  EXPECT_EQ(ui.hit_test({50, 50}), nullptr);
}

TEST_F(TouchRoutingTest, HigherSortOrderWinsWhateverTheCreationOrder) {
  Object& popup = make_canvas("Popup", 5);
  Object& hud = make_canvas("Hud", 1);
  make_logging_button("Hud", hud, {0, 0}, {500, 500});
  make_logging_button("Popup", popup, {0, 0}, {500, 500});
  make_logging_button("Base", canvas, {0, 0}, {500, 500});  // sort order 0, created first

  EXPECT_TRUE(ui.press({250, 250}));
  popup.set_active(false);
  EXPECT_TRUE(ui.press({250, 250}));
  hud.get_component<ui::Canvas>()->set_enabled(false);
  EXPECT_TRUE(ui.press({250, 250}));
  EXPECT_EQ(journal, (Journal{"PopupProbe:Ping", "HudProbe:Ping", "BaseProbe:Ping"}));
}

TEST_F(TouchRoutingTest, PicturesThatAreNotTargetsLetTouchesThrough) {
  make_logging_button("Play", canvas, {0, 0}, {400, 400});
  Object& glow = make_rect("Glow", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  auto& image = glow.add_component<ui::Image>();

  image.raycast_target = false;
  EXPECT_TRUE(ui.press({200, 200}));
  EXPECT_EQ(journal, (Journal{"PlayProbe:Ping"}));

  image.raycast_target = true;  // now it covers the button
  EXPECT_EQ(ui.hit_test({200, 200}), &glow);
  EXPECT_FALSE(ui.press({200, 200}));

  image.set_enabled(false);  // a disabled image is not drawn and takes nothing
  EXPECT_TRUE(ui.press({200, 200}));
  EXPECT_EQ(journal, (Journal{"PlayProbe:Ping", "PlayProbe:Ping"}));
}

TEST_F(TouchRoutingTest, NonInteractableButtonBlocksButDoesNotClick) {
  make_logging_button("Under", canvas, {0, 0}, {400, 400});
  ui::Button& pause = make_logging_button("Pause", canvas, {100, 100}, {300, 300});
  pause.interactable = false;

  EXPECT_FALSE(ui.press({200, 200}));
  EXPECT_EQ(ui.hit_test({200, 200}), &pause.object());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(pause.visual_state(), ui::ButtonState::disabled);
  pause.click();  // nor from code
  EXPECT_TRUE(journal.empty());

  pause.interactable = true;
  EXPECT_TRUE(ui.press({200, 200}));
  EXPECT_EQ(journal, (Journal{"PauseProbe:Ping"}));
}

TEST_F(TouchRoutingTest, TouchOnAButtonsPictureOrLabelClicksTheButton) {
  ui::Button& shop = make_logging_button("Shop", canvas, {0, 0}, {400, 200});
  Object& icon = make_rect("Icon", shop.object(), {0, 0}, {0, 0}, {10, 10}, {90, 90});
  icon.add_component<ui::Image>();  // a touch target of its own
  Object& caption = make_rect("Caption", shop.object(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  caption.add_component<ui::Text>().text = "Shop";  // labels take no touches

  EXPECT_EQ(ui.hit_test({50, 50}), &icon);
  EXPECT_TRUE(ui.press({50, 50}));
  EXPECT_EQ(ui.hit_test({300, 100}), &shop.object());
  EXPECT_TRUE(ui.press({300, 100}));
  EXPECT_EQ(journal, (Journal{"ShopProbe:Ping", "ShopProbe:Ping"}));
}

TEST_F(TouchRoutingTest, ClickNeedsTheFingerToLiftOverTheButton) {
  ui::Button& run = make_logging_button("Run", canvas, {0, 0}, {200, 200});
  ui.pointer_down({100, 100}, 3);
  EXPECT_EQ(run.visual_state(), ui::ButtonState::pressed);
  EXPECT_TRUE(journal.empty());  // nothing happens until the finger lifts
  EXPECT_FALSE(ui.pointer_up({500, 500}, 3));  // slid off
  EXPECT_EQ(run.visual_state(), ui::ButtonState::normal);
  EXPECT_TRUE(journal.empty());

  ui.pointer_down({100, 100}, 3);
  EXPECT_TRUE(ui.pointer_up({150, 150}, 3));
  EXPECT_EQ(journal, (Journal{"RunProbe:Ping"}));
}

TEST_F(TouchRoutingTest, ButtonsCannotBeClickedWhileTheirObjectIsInactive) {
  ui::Button& next = make_logging_button("Next", canvas, {0, 0}, {200, 200});
  next.object().set_active(false);
  EXPECT_FALSE(ui.press({100, 100}));
  next.click();
  EXPECT_FALSE(ui.press_object(next.object()));
  EXPECT_TRUE(journal.empty());
  next.object().set_active(true);
  next.click();
  EXPECT_EQ(journal, (Journal{"NextProbe:Ping"}));
}

TEST_F(TouchRoutingTest, PressingAnObjectTapsItsCentreSoCoversStillCount) {
  ui::Button& home = make_logging_button("Home", canvas, {0, 0}, {200, 200});
  EXPECT_TRUE(ui.press_object(home.object()));
  Object& cover = make_rect("LoadingPanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  cover.add_component<ui::Image>();
  EXPECT_FALSE(ui.press_object(home.object()));
  EXPECT_EQ(journal, (Journal{"HomeProbe:Ping"}));
}

TEST_F(TouchRoutingTest, BoundCallsRunInOrderWithTheirArguments) {
  test::UiProbe& hud = make_probe("Hud");
  test::UiProbe& player = make_probe("Player");
  ui::Button& button = make_button("Buy", canvas, {0, 0}, {200, 200});
  button.on_click = {call(hud, "Ping"), call(player, "Add", 3), call(hud, "Add", 5), call(player, "Ping")};

  EXPECT_TRUE(ui.press({100, 100}));
  EXPECT_EQ(journal, (Journal{"Hud:Ping", "Player:Add 3", "Hud:Add 5", "Player:Ping"}));

  // A target destroyed since the scene was built is skipped; the others still run.
  journal.clear();
  world.destroy(player.object());
  tw.frames(1);
  button.click();
  EXPECT_EQ(journal, (Journal{"Hud:Ping", "Hud:Add 5"}));
}

}  // namespace
}  // namespace hb

// The UI painter's draw lists, checked without a GPU: a button's image tinted by its state
// (normal, pressed, disabled) and swapped for the state's picture, fills cut where they must
// be, switched-off parts left out, the joystick's knob following the stick, the focused
// field's caret, and texts that are empty.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdint>

#include "platform/backend/sdl/ui_fonts.h"
#include "platform/backend/sdl/ui_painter.h"
#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_world.h"

namespace hb::gl {
namespace {

// Pictures become texture ids that name them.
void* fake_texture(const ui::Sprite& sprite) { return const_cast<ui::Sprite*>(&sprite); }

// Each test runs inside one open ImGui frame: the constructor begins it, the destructor ends it.
// Tests build objects under the canvas, call paint(), and read the vertices and commands from the
// returned list.
class UiPainterTest : public ::testing::Test {
 protected:
  UiPainterTest() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // With no ini name ImGui neither reads nor writes a settings file, so runs don't affect each
    // other.
    io.IniFilename = nullptr;
    io.DisplaySize = {1920, 1080};
    io.DeltaTime = 1.0f / 60.0f;
    fonts = std::make_unique<UiFonts>();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Called only to build the font atlas, which NewFrame() requires; the pixels are not used. It
    // has to follow the making of the fonts.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
    canvas.add_component<ui::Canvas>();
  }
  ~UiPainterTest() override {
    ImGui::EndFrame();
    ImGui::DestroyContext();
  }

  // Both anchors sit at the parent's (0, 0), so min and max are plain offsets from that corner: a
  // child at 75 in a parent at 100 is drawn from 175.
  Object& element(const std::string& name, Object& parent, glm::vec2 min, glm::vec2 max) {
    Object& o = t.world.create_object(name, &parent);
    auto& rect = o.add_component<ui::UiRect>();
    rect.anchor_min = rect.anchor_max = {0, 0};
    rect.offset_min = min;
    rect.offset_max = max;
    return o;
  }

  // Paints into a fresh list and returns it.
  ImDrawList& paint(double real_time = 0.25) {
    // Replaces the previous list, so a reference from an earlier paint() dangles after this. Read
    // one result before painting again.
    list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    list->_ResetForNewFrame();
    list->PushClipRectFullScreen();
    list->PushTextureID(ImGui::GetIO().Fonts->TexID);
    UiPainter(fake_texture, *fonts).paint(t.world, *list, real_time);
    return *list;
  }

  // An empty list gives 0, which matches none of the expected colours, so a missing image fails
  // the test.
  static ImU32 first_colour(const ImDrawList& dl) { return dl.VtxBuffer.Size ? dl.VtxBuffer[0].col : 0; }

  test::TestWorld t;
  // Members are initialised in the order declared, so the world must stay above the UI system and
  // the canvas that are made from it.
  ui::UiSystem& ui = ui::install_ui(t.world);
  Object& canvas = t.world.create_object("HUD");
  std::unique_ptr<UiFonts> fonts;
  std::unique_ptr<ImDrawList> list;
};

TEST_F(UiPainterTest, AButtonsImageIsTintedByItsState) {
  Object& o = element("Pick", canvas, {100, 100}, {300, 200});
  o.add_component<ui::Image>().color = {1.0f, 0.5f, 0.5f, 1.0f};
  ui::Button& b = o.add_component<ui::Button>();
  // Half of 255 is 127.5, rounded to 128.
  EXPECT_EQ(first_colour(paint()), IM_COL32(255, 128, 128, 255));
  b.set_held(true);
  EXPECT_EQ(first_colour(paint()), IM_COL32(199, 99, 99, 255));  // times the pressed 0.78
  // Released first, so the next tint comes from the disabled state alone. Its red, green and blue
  // equal the pressed ones; only the alpha tells them apart.
  b.set_held(false);
  b.interactable = false;
  EXPECT_EQ(first_colour(paint()), IM_COL32(199, 99, 99, 128));  // the disabled tint is see-through
}

TEST_F(UiPainterTest, AStatePictureReplacesTheImagesOwn) {
  Object& o = element("Shop", canvas, {0, 0}, {100, 100});
  const auto own = std::make_shared<ui::Sprite>();
  const auto locked = std::make_shared<ui::Sprite>();
  o.add_component<ui::Image>().sprite = own;
  ui::Button& b = o.add_component<ui::Button>();
  b.disabled_sprite = locked;
  auto draws_with = [](const ImDrawList& dl, const ui::Sprite* sprite) {
    for (const ImDrawCmd& c : dl.CmdBuffer) {
      // The texture id is the sprite's own address. Commands without elements are skipped, since
      // they draw nothing even when they carry the texture.
      if (c.TextureId == sprite && c.ElemCount > 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(draws_with(paint(), own.get()));
  EXPECT_FALSE(draws_with(paint(), locked.get()));
  b.interactable = false;
  EXPECT_TRUE(draws_with(paint(), locked.get()));
  EXPECT_FALSE(draws_with(paint(), own.get()));
}

TEST_F(UiPainterTest, FillsAreCutAtTheirAmount) {
  Object& bar = element("Energy", canvas, {100, 100}, {500, 140});
  ui::Image& image = bar.add_component<ui::Image>();
  image.fill_method = ui::FillMethod::horizontal;
  image.fill_amount = 0.25f;
  float right = 0;
  for (const ImDrawVert& v : paint().VtxBuffer) right = std::max(right, v.pos.x);
  // The bar is 400 wide from x = 100, and a quarter of that is 100, so the fill ends at 200.
  EXPECT_FLOAT_EQ(right, 200.0f);

  image.fill_method = ui::FillMethod::vertical;
  float top = 1e9f;
  for (const ImDrawVert& v : paint().VtxBuffer) top = std::min(top, v.pos.y);
  // The bar is 40 high and ends at y = 140; a quarter is 10, so the fill's top is at 130.
  EXPECT_FLOAT_EQ(top, 130.0f);  // a quarter, filled from the bottom

  image.fill_method = ui::FillMethod::radial;
  image.fill_amount = 0.5f;
  const ImDrawList& pie = paint();
  // Without this an empty list would pass the loop below unchecked. The bar's middle is at x =
  // (100 + 500) / 2 = 300.
  ASSERT_GT(pie.VtxBuffer.Size, 3);
  for (const ImDrawVert& v : pie.VtxBuffer) EXPECT_GE(v.pos.x, 300.0f - 1e-3f);  // the right half only
  image.fill_amount = 0.0f;
  EXPECT_EQ(paint().VtxBuffer.Size, 0);
}

TEST_F(UiPainterTest, SwitchedOffPartsAreNotDrawn) {
  Object& o = element("Panel", canvas, {0, 0}, {100, 100});
  ui::Image& image = o.add_component<ui::Image>();
  image.set_enabled(false);
  EXPECT_EQ(paint().VtxBuffer.Size, 0);
  // Back on, so that the canvas alone accounts for the second empty list.
  image.set_enabled(true);
  canvas.get_component<ui::Canvas>()->set_enabled(false);
  EXPECT_EQ(paint().VtxBuffer.Size, 0);
}

TEST_F(UiPainterTest, TheKnobFollowsTheStick) {
  Object& pad = element("Joystick", canvas, {100, 700}, {300, 900});
  Joystick& stick = pad.add_component<Joystick>();
  Object& knob = element("Knob", pad, {75, 75}, {125, 125});
  knob.add_component<ui::Image>();
  // Repaints on each call, so it sees the stick's current position. The pad has no image, which
  // leaves the knob's vertices as the leftmost.
  auto knob_left = [&] {
    float left = 1e9f;
    for (const ImDrawVert& v : paint().VtxBuffer) left = std::min(left, v.pos.x);
    return left;
  };
  EXPECT_FLOAT_EQ(knob_left(), 175.0f);
  stick.hold({1, 0});
  // The pad is 200 wide, so its half-width is 100 and a stick held fully right shifts the knob by
  // 50.
  EXPECT_FLOAT_EQ(knob_left(), 175.0f + 50.0f);  // half the pad's half-width
}

TEST_F(UiPainterTest, TheFocusedFieldShowsACaretAndEmptyTextsDrawNothing) {
  Object& field = element("Name", canvas, {100, 100}, {600, 160});
  ui::InputField& input = field.add_component<ui::InputField>();
  Object& label = element("Text", field, {0, 0}, {500, 60});
  ui::Text& text = label.add_component<ui::Text>();
  input.text_component = &text;
  EXPECT_EQ(paint().VtxBuffer.Size, 0);  // an empty label, no focus: nothing
  // A press and release at one point inside the field, with the same pointer number, is the tap
  // that focuses it.
  ui.pointer_down({300, 130}, 0);
  ui.pointer_up({300, 130}, 0);
  ASSERT_EQ(ui.focused_field(), &input);
  // The text is still empty and the field has no image, so any vertex here belongs to the caret.
  // The time is passed in, which makes the blink repeatable.
  EXPECT_GT(paint(0.25).VtxBuffer.Size, 0);  // the caret
  EXPECT_EQ(paint(0.75).VtxBuffer.Size, 0);  // blinked off
}

}  // namespace
}  // namespace hb::gl
